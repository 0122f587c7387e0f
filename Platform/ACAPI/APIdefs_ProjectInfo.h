// What the environment selectors 'APPL' and 'GPRN' tell of ARCHICAD and the project.
#ifndef APIDEFS_PROJECTINFO_H
#define APIDEFS_PROJECTINFO_H

#include "APIdefs_Base.h"

// 'APPL': the running ARCHICAD.
struct API_ApplicationInfo {
    Int32 mainVersion;
    Int32 releaseVersion;
    // Language of the installed ARCHICAD, such as "ENG" or "GER".
    GS::UniString language;
};

// 'GPRN': the project's notes, 8-bit texts in the system's code page.
struct API_ProjectNoteInfo {
    char client[256];
    char projectName[256];
    char company[256];
    char street[256];
    char city[256];
    char country[256];
    char code[256];
    char architect[256];
    char draftsmen[256];
    char projectStatus[256];
    char dateOfIssue[256];
    char keywords[256];
    char notes[1024];
};

#endif
