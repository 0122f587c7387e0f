/*
 * Places files in a folder and registers folders in the host's library list. A file whose name is
 * free is copied straight in, while one that would replace an older file goes through a temporary
 * name in the same folder and a rename. Adding a folder reads the library list, appends to it and
 * hands it back; reloading is a separate call left to the caller. Copy, rename and library-list
 * errors are logged here and returned as the host's code.
 */
#include "Library/LibraryFolders.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"

#include "File.hpp"
#include "FileSystem.hpp"
#include "Folder.hpp"

#include <cstdio>
#include <random>

namespace {

// Log lines are UTF-8.
std::string PathText(const IO::Location& location) {
    return location.ToDisplayText().ToCStr(CC_UTF8).Str();
}

// Copies the source beside the target and renames the copy over it, so the
// older file is given up only for a complete new one.
GSErrCode ReplaceFile(const IO::Location& source, const IO::Location& target) {
    IO::Location copy = TemporaryLocationBeside(target);
    GSErrCode err = IO::fileSystem.Copy(source, copy);
    if (err != NoError) {
        // A failed copy may or may not have left a partial file, so its presence is tested before
        // the delete.
        if (FileExists(copy))
            IO::fileSystem.Delete(copy);
        Log("File copy error: '%s' #%s", PathText(source).c_str(), ApiErrorName(err));
        return err;
    }
    err = IO::fileSystem.Rename(copy, target);
    if (err != NoError) {
        // The copy succeeded, so the file is there; left alone, each failed rename would add
        // another randomly named file to the folder.
        IO::fileSystem.Delete(copy);
        Log("File rename error: '%s' #%s", PathText(target).c_str(), ApiErrorName(err));
        return err;
    }
    return NoError;
}

} // namespace

GS::UniString GetTypeName(API_ElemTypeID typeID) {
    GS::UniString name;
    // The type id itself travels in the pointer-sized argument, widened through GSIntPtr; it is
    // not an address.
    ACAPI_Goodies(APIAny_GetElemTypeNameID,
                  reinterpret_cast<void*>(static_cast<GSIntPtr>(static_cast<Int32>(typeID))), &name, nullptr);
    return name;
}

bool FileExists(const IO::Location& location) {
    // Fail asks for an error status instead of a new file when nothing is there, so the test
    // leaves the disk as it was.
    IO::File file(location, IO::File::Fail);
    return file.GetStatus() == NoError;
}

bool IsLegalLocation(const IO::Location& location) {
    return location.IsLegalInNativeFileSystem();
}

IO::Location TemporaryLocationBeside(const IO::Location& target) {
    static std::mt19937 generator{std::random_device{}()};
    IO::Location folder = target;
    folder.DeleteLastLocalName();
    // When this folder cannot be opened, the loop below stops after one candidate, and the
    // caller's own copy or write meets the error.
    IO::Folder parent(folder);
    IO::Location candidate;
    // Not ending in ".gsm", so that a library load never reads a half-written file.
    do {
        char name[32];
        // Padding to eight digits gives names of one length: 0x2a becomes
        // "~quillane-0000002a.tmp", 22 characters, which fits the buffer.
        std::snprintf(name, sizeof(name), "~quillane-%08x.tmp", static_cast<unsigned>(generator()));
        candidate = folder;
        candidate.AppendToLocal(IO::Name(name));
    } while (parent.GetStatus() == NoError && FileExists(candidate));
    return candidate;
}

GSErrCode CopyFilesIntoFolder(const GS::HashSet<IO::Location>& files, const IO::Location& folder) {
    if (files.IsEmpty())
        return NoError;
    // The first error ends the loop, and files copied before it stay in the folder. Sources
    // a/door.gsm and b/door.gsm are two entries of the set but share one target, so whichever
    // comes later replaces the other.
    for (const IO::Location& source : files) {
        IO::Name name;
        source.GetLastLocalName(&name);
        IO::Location target = folder;
        target.AppendToLocal(name);
        if (target == source)
            continue;
        if (FileExists(target)) {
            DebugLog("File is exist: '%s'", PathText(target).c_str());
            if (GSErrCode err = ReplaceFile(source, target))
                return err;
            continue;
        }
        GSErrCode err = IO::fileSystem.Copy(source, target);
        // The target turned up meanwhile: the file is there, as wanted.
        if (err != NoError && err != IO::ErrTargetExists) {
            Log("File copy error: '%s' #%s", PathText(source).c_str(), ApiErrorName(err));
            return err;
        }
    }
    return NoError;
}

GSErrCode ReloadLibraries() {
    GSErrCode err = ACAPI_Automate(APIDo_ReloadLibrariesID);
    if (err != NoError)
        Log("Error in APIDo_ReloadLibrariesID: %s\n", ApiErrorName(err));
    return err;
}

GSErrCode AddLibraryFolder(const IO::Location& folder, bool& added) {
    added = false;
    GS::Array<API_LibraryInfo> libraries;
    GSErrCode err = ACAPI_Environment(APIEnv_GetLibrariesID, &libraries);
    if (err != NoError) {
        Log("Error: Cannot get Libraries: #%s", ApiErrorName(err));
        return err;
    }
    if (!IsLegalLocation(folder)) {
        Log("Error: Libray folder is not valid: '%s'", PathText(folder).c_str());
        return APIERR_GENERAL;
    }
    // A folder already listed returns here with `added` false and the list untouched, so nothing
    // is reloaded; LoadLibraryFolder reloads the libraries itself in that case.
    for (const API_LibraryInfo& library : libraries) {
        if (library.location == folder)
            return NoError;
    }
    API_LibraryInfo record;
    record.location = folder;
    libraries.Push(record);
    added = true;
    // The host takes the complete list, which is why the existing entries were read first: passing
    // the new record alone would drop the others. `added` is already true here, so it means
    // something only together with a result of 0.
    err = ACAPI_Environment(APIEnv_SetLibrariesID, &libraries);
    if (err != NoError) {
        Log("Error: Cannot load Libraries: #%s\n", ApiErrorName(err));
        return err;
    }
    return NoError;
}
