// The download folder of library files and the downloads into it.
#ifndef LIBRARYDOWNLOAD_HPP
#define LIBRARYDOWNLOAD_HPP

#include "UniString.hpp"

// Finds the download folder, creating it when missing; 0 means the path names
// an existing folder.
GSErrCode GetDownloadFolder(GS::UniString& path);

#endif
