/*
 * Keeps locations as UTF-8 strings with '/' between the parts and carries out file and folder
 * operations on them through std::filesystem and C streams. Operations that consult
 * Sim::CheckFault return its error before they touch the disk. The error_code forms of the library
 * calls are used, and their failures are folded into the module's own few codes.
 */
#include "File.hpp"
#include "FileSystem.hpp"
#include "Folder.hpp"
#include "Location.hpp"
#include "../Sim/SimFaults.hpp"
#include "../Sim/SimHost.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace IO {

FileSystem fileSystem;

namespace {

// Judges a single path part, without separators, by the Windows naming rules.
bool LegalWindowsName(const std::string& name) {
    if (name.empty() || name.size() > 255)
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || std::string("<>:\"\\|?*").find(static_cast<char>(c)) != std::string::npos)
            return false;
    }
    // A trailing dot or space is refused, but the relative parts "." and ".." must pass.
    if (name.back() == '.' || name.back() == ' ')
        return name == "." || name == "..";
    // Device names are reserved whatever the extension, so only the text before the first dot
    // counts: "nul.txt" gives the stem "NUL" and is refused.
    std::string stem = name.substr(0, name.find('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::toupper(c); });
    static const char* kReserved[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* r : kReserved) {
        if (stem == r)
            return false;
    }
    // Only one digit from 1 to 9 makes a port name: "COM1" is refused, "COM0" and "COM10" pass.
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
        stem[3] >= '1' && stem[3] <= '9')
        return false;
    return true;
}

} // namespace

namespace {
Int64 gLocations = 0;
}

void* Location::operator new(size_t size) {
    void* location = ::operator new(size);
    // Counted after the allocation, so one that throws leaves the count right.
    ++gLocations;
    return location;
}

void Location::operator delete(void* location) noexcept {
    // Deleting null releases nothing and must not lower the count.
    if (location != nullptr)
        --gLocations;
    ::operator delete(location);
}

Int64 OutstandingLocations() {
    return gLocations;
}

GSErrCode Location::AppendToLocal(const Name& name) {
    std::string part = name.ToString().ToCStr(CC_UTF8).Str();
    // A separator is added only where one is needed: "/a" and "b" give "/a/b", "/" and "b" give
    // "/b", and an empty path becomes "b".
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += part;
    return NoError;
}

GSErrCode Location::DeleteLastLocalName() {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ErrParam;
    // The root's slash is kept: "/a/b" becomes "/a", but "/a" becomes "/".
    path.erase(slash == 0 ? 1 : slash);
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const {
    if (name == nullptr)
        return ErrParam;
    // Without a slash the whole path is the name; a path that ends in a slash gives an empty name.
    size_t slash = path.find_last_of('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    *name = Name(GS::UniString(last.c_str(), CC_UTF8));
    return NoError;
}

GSErrCode Location::ToPath(GS::UniString* result) const {
    if (result == nullptr)
        return ErrParam;
    *result = GS::UniString(path.c_str(), CC_UTF8);
    return NoError;
}

// Tests each part of the path by itself; a fault set for this call counts as an illegal path.
bool Location::IsLegalInNativeFileSystem() const {
    if (Sim::CheckFault("IO::Location::IsLegalInNativeFileSystem"))
        return false;
    if (path.empty())
        return false;
    size_t start = path[0] == '/' ? 1 : 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty parts, as in "/a//b", are skipped and do not make the path illegal.
        if (!part.empty() && !LegalWindowsName(part))
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// Nothing is created here, even with Create: that choice only keeps a missing file from being an
// error. A folder at the path gives ErrAccessDenied.
File::File(const Location& location, OnNotFound onNotFound) : location(location) {
    std::error_code ec;
    if (!fs::exists(location.NativePath(), ec)) {
        if (onNotFound == Fail)
            status = ErrFileNotFound;
    } else if (fs::is_directory(location.NativePath(), ec)) {
        status = ErrAccessDenied;
    }
}

File::~File() {
    Close();
}

GSErrCode File::Open(OpenMode mode) {
    if (GSErrCode err = Sim::CheckFault("IO::File::Open"))
        return err;
    // An earlier stream is closed first, or its handle would be lost when the new one is stored.
    Close();
    // "r+b" needs an existing file and keeps its contents; "wb" makes the file or empties it.
    const char* how = mode == ReadMode ? "rb" : mode == ReadWriteMode ? "r+b" : "wb";
    handle = std::fopen(location.NativePath().c_str(), how);
    return handle == nullptr ? (mode == ReadMode ? ErrFileNotFound : ErrAccessDenied) : NoError;
}

// Asks the file system by path, so the file need not be open, and bytes still buffered in the
// stream may not be counted.
GSErrCode File::GetDataLength(UInt64* length) const {
    if (length == nullptr)
        return ErrParam;
    std::error_code ec;
    auto size = fs::file_size(location.NativePath(), ec);
    if (ec)
        return ErrIO;
    *length = size;
    return NoError;
}

GSErrCode File::ReadBin(char* buffer, USize count, USize* read) {
    if (GSErrCode err = Sim::CheckFault("IO::File::ReadBin"))
        return err;
    if (handle == nullptr)
        return ErrNotOpen;
    size_t got = std::fread(buffer, 1, count, handle);
    if (read)
        *read = static_cast<USize>(got);
    // Fewer bytes than asked for are an error only if the end of the file was not the cause.
    return got == count || std::feof(handle) ? NoError : ErrIO;
}

GSErrCode File::WriteBin(const char* buffer, USize count, USize* written) {
    if (GSErrCode err = Sim::CheckFault("IO::File::WriteBin"))
        return err;
    if (handle == nullptr)
        return ErrNotOpen;
    size_t put = std::fwrite(buffer, 1, count, handle);
    // The count is stored before the result is judged, so the caller learns of a partial write
    // too.
    if (written)
        *written = static_cast<USize>(put);
    return put == count ? NoError : ErrIO;
}

GSErrCode File::Close() {
    if (handle == nullptr)
        return NoError;
    // Closing flushes buffered output, so a write can still fail here; the destructor drops that
    // error, and a caller who needs it must call Close itself.
    int rc = std::fclose(handle);
    // The stream is gone even if fclose fails; clearing the handle makes a further Close harmless.
    handle = nullptr;
    return rc == 0 ? NoError : ErrIO;
}

Folder::Folder(const Location& location, OnNotFound onNotFound) : location(location) {
    std::error_code ec;
    if (!fs::is_directory(location.NativePath(), ec)) {
        // Missing parent folders are made as well. If nothing new was created, for instance
        // because a plain file is in the way, the status becomes ErrFileNotFound.
        if (onNotFound == Create && fs::create_directories(location.NativePath(), ec))
            return;
        status = ErrFileNotFound;
    }
}

bool Folder::Contains(const Name& name) const {
    // AppendToLocal changes its object, so the name is added to a copy.
    Location child(location);
    child.AppendToLocal(name);
    std::error_code ec;
    return status == NoError && fs::exists(child.NativePath(), ec);
}

GSErrCode Folder::CreateFolder(const Name& name, OnAccessDenied) {
    if (GSErrCode err = Sim::CheckFault("IO::Folder::CreateFolder"))
        return err;
    if (status != NoError)
        return status;
    Location child(location);
    child.AppendToLocal(name);
    std::error_code ec;
    if (fs::exists(child.NativePath(), ec))
        return ErrTargetExists;
    // Makes one level only; the parent was found or created by the constructor.
    if (!fs::create_directory(child.NativePath(), ec))
        return ErrAccessDenied;
    return NoError;
}

GSErrCode FileSystem::GetSpecialLocation(SpecLocId id, Location* result) const {
    if (result == nullptr)
        return ErrParam;
    if (GSErrCode err = Sim::CheckFault("IO::FileSystem::GetSpecialLocation"))
        return err;
    std::string path = Sim::Host::Get().SpecialLocationPath(static_cast<int>(id));
    // An empty path means the host has no such place; result is then left as it was.
    if (path.empty())
        return ErrFileNotFound;
    *result = Location(path.c_str());
    return NoError;
}

GSErrCode FileSystem::Delete(const Location& location, DataSafety, OnAccessDenied) const {
    if (GSErrCode err = Sim::CheckFault("IO::FileSystem::Delete"))
        return err;
    std::error_code ec;
    if (!fs::exists(location.NativePath(), ec))
        return ErrFileNotFound;
    // Removes a file or an empty folder; a folder with contents fails and gives ErrAccessDenied.
    fs::remove(location.NativePath(), ec);
    return ec ? ErrAccessDenied : NoError;
}

GSErrCode FileSystem::Copy(const Location& source, const Location& target) const {
    if (GSErrCode err = Sim::CheckFault("IO::FileSystem::Copy"))
        return err;
    std::error_code ec;
    if (!fs::exists(source.NativePath(), ec))
        return ErrFileNotFound;
    if (fs::exists(target.NativePath(), ec))
        return ErrTargetExists;
    fs::copy_file(source.NativePath(), target.NativePath(), ec);
    return ec ? ErrIO : NoError;
}

GSErrCode FileSystem::Rename(const Location& source, const Location& target) const {
    if (GSErrCode err = Sim::CheckFault("IO::FileSystem::Rename"))
        return err;
    std::error_code ec;
    // A missing source is not looked for beforehand, so it is reported as ErrIO, where Copy gives
    // ErrFileNotFound.
    fs::rename(source.NativePath(), target.NativePath(), ec);
    return ec ? ErrIO : NoError;
}

} // namespace IO
