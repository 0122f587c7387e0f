// File and library services shared by the downloads and the model exchange.
#ifndef LIBRARYFOLDERS_HPP
#define LIBRARYFOLDERS_HPP

#include "ACAPinc.h"
#include "HashSet.hpp"
#include "Location.hpp"

// The host's localized name of an element type; empty when it has none.
GS::UniString GetTypeName(API_ElemTypeID typeID);
bool FileExists(const IO::Location& location);
bool IsLegalLocation(const IO::Location& location);
// A name in the target's folder that nothing uses yet, for writing a file
// before it takes the target's place.
IO::Location TemporaryLocationBeside(const IO::Location& target);
// Copies the files into the folder, replacing older files of the same names;
// 0 or the first error.
GSErrCode CopyFilesIntoFolder(const GS::HashSet<IO::Location>& files, const IO::Location& folder);
GSErrCode ReloadLibraries();
// 0 when the folder is one of the project's libraries afterwards; `added`
// tells whether it was added now.
GSErrCode AddLibraryFolder(const IO::Location& folder, bool& added);

#endif
