// The download folder of library files and the downloads into it.
#ifndef LIBRARYDOWNLOAD_HPP
#define LIBRARYDOWNLOAD_HPP

#include "Array.hpp"
#include "Location.hpp"
#include "UniString.hpp"

#include <cstddef>
#include <string>
#include <vector>

// Bounds of one transfer: a stalled or endless download must not hold
// ARCHICAD's user-interface thread for good.
struct DownloadLimits {
    long connectTimeoutSeconds = 30;
    // A transfer slower than this for that long is given up.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 60;
    long totalTimeoutSeconds = 900;
    size_t maxBodyBytes = size_t(256) * 1024 * 1024;
};

DownloadLimits& DownloadBounds();

// The response body of one transfer.
struct DownloadBody {
    std::vector<char> bytes;
    size_t limit = 0;
    bool tooLarge = false;
};

// Finds the download folder, creating it when missing; 0 means the path names
// an existing folder.
GSErrCode GetDownloadFolder(GS::UniString& path);

// libcurl's write callback: appends the data to the DownloadBody.
size_t CurlWriteCallback(char* data, size_t size, size_t count, void* body);

// The proxy of the current user's manual setting for http, empty for none.
std::string GetProxyText();

bool DownloadFile(const char* url, const char* filePath);
// True when the library file of the URL is in the download folder, found there
// or downloaded now.
bool DownloadLibraryFile(const char* url, IO::Location& fileLocation);
bool DownloadAndLoadLibrary(const char* url);
bool DownloadAndLoadLibraries(const GS::Array<GS::UniString>& urls);

#endif
