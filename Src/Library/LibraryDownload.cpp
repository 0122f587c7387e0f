#include "Library/LibraryDownload.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Library/LibraryFolders.hpp"
#include "Core/AddOnState.hpp"
#include "Core/ResourceIds.hpp"

#include "ACAPinc.h"
#include "File.hpp"
#include "FileSystem.hpp"
#include "Folder.hpp"
#include "WinHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

namespace {

constexpr IO::FileSystem::SpecLocId DownloadFolderParent = static_cast<IO::FileSystem::SpecLocId>(6);
const char* const UserAgent = "ArchiCAD - AddOn";
constexpr size_t MaxProxyLength = 1023;
constexpr USize MaxFileNameLength = 255;
constexpr size_t MaxWriteChunk = size_t(1) << 30;

using Clock = std::chrono::steady_clock;

bool curlReady = false;
int deadlineScopes = 0;
bool deadlineSet = false;
Clock::time_point requestDeadline;

// The easy handle of one download, cleaned up on every path.
struct CurlSession {
    CURL* handle = curl_easy_init();
    CurlSession() = default;
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;
    ~CurlSession() {
        if (handle != nullptr)
            curl_easy_cleanup(handle);
    }
};

// Milliseconds this transfer may take: what is left of the request's deadline,
// or the whole bound outside a request; 0 when nothing is left.
long TransferMilliseconds(const DownloadLimits& limits) {
    const long bound = limits.totalTimeoutSeconds * 1000;
    if (deadlineScopes == 0)
        return bound;
    // The clock starts with the request's first transfer, so work before it takes nothing from the downloads.
    if (!deadlineSet) {
        requestDeadline = Clock::now() + std::chrono::milliseconds(bound);
        deadlineSet = true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(requestDeadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<long>(std::min<long long>(left, bound));
}

// libcurl leaves the error text empty for a refused option; its code then says what went wrong.
void ReportCurlError(CURLcode code, const char* errorText) {
    ShowReport(errorText[0] != '\0' ? errorText : curl_easy_strerror(code));
}

// A name that can only stand for a file in the download folder itself.
bool IsPlainFileName(const GS::UniString& name) {
    if (name.IsEmpty() || name.GetLength() > MaxFileNameLength || name == GS::UniString(".") ||
        name == GS::UniString(".."))
        return false;
    for (UIndex i = 0; i < name.GetLength(); ++i) {
        GS::uchar_t c = name[i];
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

// The body goes to a temporary name first, so a file under the library's name
// is always complete.
bool WriteLibraryFile(const IO::Location& target, const std::vector<char>& bytes) {
    IO::Location temporary = TemporaryLocationBeside(target);
    GSErrCode err = NoError;
    {
        IO::File file(temporary, IO::File::Create);
        err = file.GetStatus();
        if (err == NoError)
            err = file.Open(IO::File::WriteEmptyMode);
        // The platform writes at most 4 GiB at once.
        for (size_t at = 0; err == NoError && at < bytes.size(); at += MaxWriteChunk) {
            size_t count = std::min(MaxWriteChunk, bytes.size() - at);
            err = file.WriteBin(bytes.data() + at, static_cast<USize>(count));
        }
        if (GSErrCode closeErr = file.Close(); err == NoError)
            err = closeErr;
    }
    if (err == NoError)
        err = IO::fileSystem.Rename(temporary, target);
    if (err != NoError) {
        if (FileExists(temporary))
            IO::fileSystem.Delete(temporary);
        ShowReportF("Library file cannot be written: '%s'", target.ToDisplayText().ToCStr(CC_UTF8).Get());
        return false;
    }
    return true;
}

// Makes the folder a library of the project, or reloads the libraries when it is one.
bool LoadLibraryFolder(const IO::Location& folder) {
    bool added = false;
    if (AddLibraryFolder(folder, added) != NoError)
        return false;
    if (added) {
        VerboseReport("Library was not loaded before, it is successfully loaded into ArchiCAD now.");
        return true;
    }
    VerboseReport("Library was already loaded into ArchiCAD, it is successfully refreshed now.");
    return ReloadLibraries() == NoError;
}

} // namespace

GSErrCode GetDownloadFolder(GS::UniString& path) {
    GS::UniString folderName;
    if (!ACAPI_Resource_GetLocUStr(folderName, LocalizedStrings, DownloadFolderNameItem,
                                   ACAPI_GetOwnResModule())) {
        Log("Error: ACAPI_Resource_GetLocUStr");
        return APIERR_GENERAL;
    }
    IO::Location location;
    GSErrCode err = IO::fileSystem.GetSpecialLocation(DownloadFolderParent, &location);
    if (err != NoError) {
        Log("Error: GetSpecialLocation: #%s", ApiErrorName(err));
        return err;
    }
    IO::Folder parent(location, IO::Folder::Ignore);
    if (!parent.Contains(folderName)) {
        err = parent.CreateFolder(folderName, IO::Folder::Ask);
        if (err != NoError) {
            Log("Error: CreateFolder: #%s", ApiErrorName(err));
            return err;
        }
    }
    location.AppendToLocal(folderName);
    location.ToPath(&path);
    return NoError;
}

DownloadLimits& DownloadBounds() {
    static DownloadLimits limits;
    return limits;
}

bool StartLibraryDownloads() {
    if (!curlReady)
        curlReady = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    return curlReady;
}

void EndLibraryDownloads() {
    if (curlReady)
        curl_global_cleanup();
    curlReady = false;
}

DownloadDeadline::DownloadDeadline() {
    if (deadlineScopes++ == 0)
        deadlineSet = false;
}

DownloadDeadline::~DownloadDeadline() {
    --deadlineScopes;
}

std::string WireUrl(const char* url) {
    static const char* const hex = "0123456789ABCDEF";
    std::string wire;
    for (const char* at = url; *at != '\0'; ++at) {
        const unsigned char byte = static_cast<unsigned char>(*at);
        if (byte < 0x80) {
            wire += static_cast<char>(byte);
        } else {
            wire += '%';
            wire += hex[byte >> 4];
            wire += hex[byte & 0x0F];
        }
    }
    return wire;
}

size_t CurlWriteCallback(char* data, size_t size, size_t count, void* body) {
    if (body == nullptr)
        return 0;
    auto& target = *static_cast<DownloadBody*>(body);
    if (count != 0 && size > std::numeric_limits<size_t>::max() / count)
        return 0;
    size_t bytes = size * count;
    if (target.limit != 0 && bytes > target.limit - std::min(target.limit, target.bytes.size())) {
        target.tooLarge = true;
        return 0;
    }
    // No exception may cross libcurl's C frames.
    try {
        target.bytes.insert(target.bytes.end(), data, data + bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

std::string GetProxyText() {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&config))
        return {};
    std::wstring list = config.lpszProxy != nullptr ? config.lpszProxy : L"";
    for (LPWSTR text : {config.lpszAutoConfigUrl, config.lpszProxy, config.lpszProxyBypass}) {
        if (text != nullptr)
            GlobalFree(text);
    }

    std::wstring chosen;
    bool found = false;
    const wchar_t* const separators = L"\t\r\n ;";
    for (size_t start = list.find_first_not_of(separators); start != std::wstring::npos && !found;) {
        size_t end = list.find_first_of(separators, start);
        std::wstring token = list.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        start = end == std::wstring::npos ? end : list.find_first_not_of(separators, end);

        size_t equals = token.find(L'=');
        if (equals != std::wstring::npos) {
            if (token.compare(0, equals, L"http") != 0)
                continue;
            token.erase(0, equals + 1);
        }
        size_t scheme = token.find(L"://");
        if (scheme == std::wstring::npos) {
            chosen = token;
            found = true;
        } else if (token.compare(0, scheme, L"http") == 0) {
            chosen = token.substr(scheme + 3);
            found = true;
        }
    }

    std::u16string units;
    for (wchar_t c : chosen)
        units.push_back(static_cast<char16_t>(c));
    std::string proxy;
    // A proxy that has no 8-bit form or does not fit is not used: a cut or
    // altered address would send the download elsewhere.
    if (!GS::UniString(units).TryToCStr(CC_Default, proxy) || proxy.size() > MaxProxyLength)
        return {};
    return proxy;
}

namespace {

// Going on with an option unset would hand libcurl a wrong target or no bound.
CURLcode SetTransferOptions(CURL* curl, const std::string& wireUrl, const std::string& proxy,
                            DownloadBody& body, const DownloadLimits& limits, long transferMilliseconds) {
    CURLcode code = curl_easy_setopt(curl, CURLOPT_URL, wireUrl.c_str());
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlWriteCallback);
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // An empty proxy turns off every proxy, also those of the environment.
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
    // Library files come over the web only: no other scheme, not even a local file.
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, transferMilliseconds);
    if (code == CURLE_OK)
        code =
            curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    return code;
}

// What the service sends for a missing or refused file is no library file.
// An error page kept as the library file would stand in for it for good.
bool IsLibraryFileBody(CURL* curl, const DownloadBody& body) {
    if (!body.bytes.empty() && body.bytes[0] == '{') {
        ShowReport("Library file download error");
        return false;
    }
    if (body.bytes.size() >= 3 && std::memcmp(body.bytes.data(), "404", 3) == 0) {
        ShowReport("Library file not found (404).");
        return false;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        ShowReportF("Library file download error (HTTP status %ld).", status);
        return false;
    }
    return true;
}

} // namespace

bool DownloadFile(const char* url, const char* filePath) {
    if (!curlReady) {
        ShowReport("Webservice init failed.");
        return false;
    }
    const DownloadLimits& limits = DownloadBounds();
    const long transferMilliseconds = TransferMilliseconds(limits);
    if (transferMilliseconds == 0) {
        ReportCurlError(CURLE_OPERATION_TIMEDOUT, "");
        return false;
    }
    CurlSession session;
    if (session.handle == nullptr)
        return false;
    CURL* curl = session.handle;

    char errorText[CURL_ERROR_SIZE] = {0};
    if (curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText) != CURLE_OK)
        ShowReport("Errorbuffer init failed.");
    // Without a user agent the download still works; every other option is needed.
    if (CURLcode code = curl_easy_setopt(curl, CURLOPT_USERAGENT, UserAgent))
        ReportCurlError(code, errorText);

    DownloadBody body;
    body.limit = limits.maxBodyBytes;
    const std::string proxy = GetProxyText();
    const std::string wireUrl = WireUrl(url);
    CURLcode code = SetTransferOptions(curl, wireUrl, proxy, body, limits, transferMilliseconds);
    if (code != CURLE_OK) {
        ReportCurlError(code, errorText);
        return false;
    }
    code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            ShowReportF("Library file is larger than %zu bytes.", limits.maxBodyBytes);
        else
            ReportCurlError(code, errorText);
        return false;
    }
    if (!IsLibraryFileBody(curl, body))
        return false;
    return WriteLibraryFile(IO::Location(filePath), body.bytes);
}

bool DownloadLibraryFile(const char* url, IO::Location& fileLocation) {
    GS::UniString urlText;
    // A URL that is no UTF-8 would name its file by a guess at its characters.
    if (!GS::UniString::TryFrom(url, static_cast<USize>(std::strlen(url)), CC_UTF8, urlText)) {
        ShowReport("Library file name is not valid: the URL is no UTF-8 text.");
        return false;
    }
    UIndex slash = urlText.FindLast('/');
    if (slash == GS::UniString::MaxUIndex)
        return false;
    GS::UniString fileName = urlText.GetSuffix(urlText.GetLength() - slash - 1);
    VerboseReportF("Filename of library = %s", fileName.ToCStr(CC_UTF8).Get());
    // The name comes from the web; it must not reach outside the download folder.
    if (!IsPlainFileName(fileName)) {
        ShowReportF("Library file name is not valid: '%s'", fileName.ToCStr(CC_UTF8).Get());
        return false;
    }
    const std::string& folderPath = AddOnGlobals().downloadFolderPath;
    // Without a download folder the name alone would be a path relative to
    // wherever ARCHICAD runs.
    if (folderPath.empty())
        return false;
    IO::Location folder(GS::UniString(folderPath.c_str(), CC_UTF8));
    bool exists = IO::Folder(folder).Contains(fileName);
    IO::Location file = folder;
    file.AppendToLocal(fileName);
    fileLocation = file;
    if (exists) {
        VerboseReport("Library exists already on local machine, nothing to download.");
        return true;
    }
    if (!IsLegalLocation(file))
        return false;
    GS::UniString path;
    file.ToPath(&path);
    if (!DownloadFile(url, path.ToCStr(CC_UTF8).Get()))
        return false;
    VerboseReport("Library file is successfully downloaded.");
    return true;
}

bool DownloadAndLoadLibrary(const char* url) {
    IO::Location file;
    if (!DownloadLibraryFile(url, file))
        return false;
    IO::Location folder = file;
    folder.DeleteLastLocalName();
    return LoadLibraryFolder(folder);
}

bool DownloadAndLoadLibraries(const GS::Array<GS::UniString>& urls) {
    for (const GS::UniString& url : urls) {
        IO::Location file;
        if (!DownloadLibraryFile(url.ToCStr(CC_UTF8).Get(), file))
            return false;
    }
    IO::Location folder(GS::UniString(AddOnGlobals().downloadFolderPath.c_str(), CC_UTF8));
    return LoadLibraryFolder(folder);
}
