// Classification records of the ARCHICAD API.
#ifndef APIDEFS_CLASSIFICATION_H
#define APIDEFS_CLASSIFICATION_H

#include "APIdefs_Base.h"

// Carries classification systems and their items, each known by a GUID that starts out as
// APINULLGuid.
struct API_ClassificationSystem {
    API_Guid guid = APINULLGuid;
    GS::UniString name;
};

struct API_ClassificationItem {
    API_Guid guid = APINULLGuid;
    GS::UniString id;
    GS::UniString name;
};

#endif
