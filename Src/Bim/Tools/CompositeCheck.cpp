#include "Bim/Tools/CompositeCheck.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"

#include <cstring>

StatusCode CheckRequestComposite(API_AttributeIndex index, const char* member, bool forSlabs) {
    API_Attribute composite;
    std::memset(&composite, 0, sizeof(composite));
    composite.header.typeID = API_CompWallID;
    composite.header.index = index;
    // Index 0 would have the host look the composite up by its (empty) name.
    GSErrCode err = index < 1 ? APIERR_BADINDEX : ACAPI_Attribute_Get(&composite);
    if (err == APIERR_BADINDEX || err == APIERR_DELETED) {
        VerboseReportF("Error: %s #%d names no composite of the project.", member, static_cast<int>(index));
        return StatusJsonFormatError;
    }
    // An unreadable composite is not taken for a missing one.
    if (err != NoError) {
        VerboseReportF("Error: ACAPI_Attribute_Get: %s", ApiErrorName(err));
        return StatusAttributeError;
    }
    if (forSlabs && (composite.header.flags & APICWall_ForSlab) == 0) {
        VerboseReportF("Error: %s #%d names a composite that is not available for slabs.", member,
                       static_cast<int>(index));
        return StatusJsonFormatError;
    }
    return StatusOk;
}
