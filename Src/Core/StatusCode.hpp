// Result of every request handler; the texts are StatusJson's.
#ifndef STATUSCODE_HPP
#define STATUSCODE_HPP

#include "GSRoot.hpp"

using StatusCode = UInt16;

// The codes from 0 to 14 run without a gap because StatusJson uses them as indexes into its
// message table: a new code needs its text at the same position there. A code beyond the table,
// such as 9999, gets the general text.
constexpr StatusCode StatusOk = 0;
constexpr StatusCode StatusDownloadError = 1;
constexpr StatusCode StatusLibPartError = 2;
constexpr StatusCode StatusToolboxError = 3;
constexpr StatusCode StatusSettingsDialogError = 4;
constexpr StatusCode StatusParameterChangeError = 5;
constexpr StatusCode StatusJsonFormatError = 6;
constexpr StatusCode StatusElementListError = 7;
constexpr StatusCode StatusMissingUuidError = 8;
constexpr StatusCode StatusRequestError = 9;
constexpr StatusCode StatusElementDatabaseError = 10;
constexpr StatusCode StatusSelectionError = 11;
constexpr StatusCode StatusAttributeError = 12;
constexpr StatusCode StatusMemoryFull = 13;
constexpr StatusCode StatusMissingJsonValue = 14;
constexpr StatusCode StatusUnknownError = 9999;

#endif
