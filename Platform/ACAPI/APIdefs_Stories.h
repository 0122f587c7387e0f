// Story records of the ARCHICAD API ('GSTO' and 'CSTO').
#ifndef APIDEFS_STORIES_H
#define APIDEFS_STORIES_H

#include "APIdefs_Base.h"

constexpr Int32 API_StoryNameLen = 256;

struct API_StoryType {
    short index;
    double level;
    // Empty when the story has no name of its own.
    GS::uchar_t uName[API_StoryNameLen];
};

// Answer of 'GSTO'; data holds one record per story from the lowest to the
// highest, a handle that the caller releases.
struct API_StoryInfo {
    short firstStory;
    short lastStory;
    short actStory;
    API_StoryType** data;
};

enum API_StoryCmdID : Int32 {
    APIStory_Delete = 1,
    APIStory_InsAbove = 2,
    APIStory_InsBelow = 3,
    APIStory_Rename = 5,
    APIStory_SetLevel = 6
};

// Command of 'CSTO'.
struct API_StoryCmdType {
    API_StoryCmdID action;
    short index;
    double height;
    double elevation;
    GS::uchar_t uName[API_StoryNameLen];
};

#endif
