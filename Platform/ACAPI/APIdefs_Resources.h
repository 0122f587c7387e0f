// Resources an add-on module carries: string lists, icons, its identity.
#ifndef APIDEFS_RESOURCES_H
#define APIDEFS_RESOURCES_H

#include "GSRoot.hpp"

// Items are UTF-8 texts, numbered from 1.
struct API_StringListResource {
    Int32 id;
    const char* const* items;
    Int32 count;
};

// Rows of pixels, one character a pixel ('.' transparent).
struct API_IconResource {
    Int32 id;
    Int32 size;
    const char* const* rows;
};

struct API_ModuleIdResource {
    Int32 id;
    UInt32 developerId;
    UInt32 localId;
};

struct API_ResourceTable {
    const API_StringListResource* stringLists;
    Int32 stringListCount;
    const API_IconResource* icons;
    Int32 iconCount;
    API_ModuleIdResource moduleId;
};

// Defined by the add-on's resources, read by the host through the module's exports.
extern const API_ResourceTable ACAPI_AddOnResources;

#endif
