/*
 * Works out where library files are kept: a folder with a localized name under one of the system's
 * special locations, created when it is missing. A failed name lookup, location lookup or creation
 * is logged and ends the call before the caller's path is written.
 */
#include "LibraryDownload.hpp"
#include "ApiErrorName.hpp"
#include "CommandLog.hpp"
#include "Stavnik/ResourceIds.hpp"

#include "ACAPinc.h"
#include "FileSystem.hpp"
#include "Folder.hpp"

namespace {
constexpr IO::FileSystem::SpecLocId DownloadFolderParent = static_cast<IO::FileSystem::SpecLocId>(6);
}

GSErrCode GetDownloadFolder(GS::UniString& path) {
    GS::UniString folderName;
    if (!ACAPI_Resource_GetLocUStr(folderName, LocalizedStrings, DownloadFolderNameItem, ACAPI_GetOwnResModule())) {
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
    // Until here the location names the parent; the name is appended once the folder was found or
    // created.
    location.AppendToLocal(folderName);
    location.ToPath(&path);
    return NoError;
}
