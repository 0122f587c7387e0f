/*
 * Reads a tool's default element, switches its structure to a composite, writes back the fields
 * marked in the mask and then activates the tool. The steps stop at the first error, so a failure
 * at the toolbox step leaves the new defaults in place.
 */
#include "Bim/Tools/ToolDefaultComposite.hpp"
#include "Bim/Tools/CompositeElementTypes.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"

#include <cstring>

GSErrCode SetToolDefaultComposite(API_ElemTypeID type, API_AttributeIndex composite) {
    API_Element defaults;
    std::memset(&defaults, 0, sizeof(defaults));
    defaults.header.typeID = type;
    if (GSErrCode err = ACAPI_Element_GetDefaults(&defaults, nullptr)) {
        VerboseReportF("Error: ACAPI_Element_GetDefaults: %s", ApiErrorName(err));
        return err;
    }
    CompositeFields fields = CompositeFieldsOf(defaults);
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    // A null structure pointer or a type the mask helper rejects ends here, before the pointers
    // are written through and before the host is changed.
    if (fields.structure == nullptr || !MarkCompositeFields(mask, type, true))
        return APIERR_BADELEMENTTYPE;
    *fields.structure = API_CompositeStructure;
    *fields.composite = composite;
    // A refused change would leave the tool on its old structure while the
    // reply said the composite was set.
    if (GSErrCode err = ACAPI_Element_ChangeDefaults(&defaults, nullptr, &mask)) {
        VerboseReportF("Error: ACAPI_Element_ChangeDefaults: %s", ApiErrorName(err));
        return err;
    }
    API_ToolBoxItem tool = {type, APIVarId_Generic};
    if (GSErrCode err = ACAPI_Environment(APIEnv_SetToolBoxModeID, &tool)) {
        VerboseReportF("Error: toolbox mode cannot be changed: %s", ApiErrorName(err));
        return err;
    }
    return NoError;
}
