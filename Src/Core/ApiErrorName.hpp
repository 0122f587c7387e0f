#ifndef APIERRORNAME_HPP
#define APIERRORNAME_HPP

#include "GSRoot.hpp"

// The name of an ARCHICAD API error code, "???" for any code without one.
const char* ApiErrorName(GSErrCode code);

#endif
