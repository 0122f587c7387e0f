// The project's libraries as the ARCHICAD API lists them.
#ifndef ACAPI_LIBRARIES_H
#define ACAPI_LIBRARIES_H

#include "APIdefs_Base.h"
#include "Location.hpp"

enum API_LibraryTypeID : Int32 { API_LocalLibrary = 0, API_BuiltInLibrary = 1 };

// One library of the project: its folder and what the host knows of it.
struct API_LibraryInfo {
    IO::Location location;
    GS::UniString name;
    API_LibraryTypeID libraryType = API_LocalLibrary;
    bool readOnly = false;
};

#endif
