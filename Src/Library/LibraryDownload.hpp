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

// libcurl's global set-up, once for the add-on's life: other add-ons of the host
// may use libcurl too, and its global state must not be set up or torn down
// under them. False when it can't be set up; downloads then fail with a report.
bool StartLibraryDownloads();
void EndLibraryDownloads();

// One deadline for all the downloads of one request (the bound of one
// transfer), so a request with many files can't hold ARCHICAD many times as
// long. The clock starts with the first transfer inside the outermost scope;
// without a scope each transfer has its own bound.
class DownloadDeadline {
public:
    DownloadDeadline();
    ~DownloadDeadline();
    DownloadDeadline(const DownloadDeadline&) = delete;
    DownloadDeadline& operator=(const DownloadDeadline&) = delete;
};

// The URL as it goes on the wire: UTF-8 with every byte outside ASCII
// percent-encoded.
std::string WireUrl(const char* url);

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

// URLs are UTF-8 texts throughout, so one URL names one file whichever request gives it.
bool DownloadFile(const char* url, const char* filePath);
// True when the library file of the URL is in the download folder, found there
// or downloaded now.
bool DownloadLibraryFile(const char* url, IO::Location& fileLocation);
bool DownloadAndLoadLibrary(const char* url);
bool DownloadAndLoadLibraries(const GS::Array<GS::UniString>& urls);

#endif
