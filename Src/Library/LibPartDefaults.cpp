#include "Library/LibPartDefaults.hpp"
#include "Core/HostUtilities.hpp"
#include "Core/CommandLog.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Core/MemoHolder.hpp"
#include "Library/LibPartCache.hpp"
#include "Library/LibPartGdlParams.hpp"
#include "Library/LibPartSearch.hpp"
#include "Library/LibPartSubtypes.hpp"
#include "Core/Units.hpp"

#include "ACAPinc.h"

namespace {

// Null tells the caller that the type is not one of the four it handles by name.
const char* TypeLine(API_ElemTypeID type) {
    switch (type) {
    case API_WindowID:
        return "Type of library part is WINDOW.";
    case API_DoorID:
        return "Type of library part is DOOR.";
    case API_ObjectID:
        return "Type of library part is OBJECT.";
    case API_LampID:
        return "Type of library part is LAMP.";
    default:
        return nullptr;
    }
}

// False when an array can't be written; the parameter then keeps its value.
bool ApplyParameter(API_AddParType& param, const JsonGdlParameter& value) {
    // True here means "carry on": a parameter of another mode is skipped without failing the load.
    if (param.typeMod != API_ParSimple && param.typeMod != API_ParArray)
        return true;
    // A value of the wrong kind is no failure either; GdlParamAccepts has already logged the
    // warning.
    if (!GdlParamAccepts(param, value))
        return true;
    if (param.typeMod == API_ParSimple) {
        if (param.typeID == APIParT_CString) {
            SetGdlParamText(param, value.text);
            VerboseReportF("  +  parameter for library part is found and set (name=%s ; value=%s)",
                           value.name, value.text);
        } else {
            VerboseReportF("  +  parameter for library part is found and set (name=%s ; value=%g)",
                           value.name, value.number);
            // Lengths arrive in millimetres and are stored in metres, so 1500 becomes 1.5; other
            // numeric types are stored as given.
            param.value.real =
                param.typeID == APIParT_Length ? value.number * MetresPerMillimetre : value.number;
        }
        return true;
    }
    bool extended = false;
    bool written = false;
    if (param.typeID == APIParT_CString) {
        VerboseReportF("  +  parameter for library part is found and set (name=%s ; value=[string array])",
                       value.name);
        written = SetGdlParamTextArray(param, value.stringRows, extended);
    } else {
        VerboseReportF("  +  parameter for library part is found and set (name=%s ; value=[numerical array])",
                       value.name);
        written = SetGdlParamNumberArray(param, value.numberRows, extended);
    }
    if (!written) {
        VerboseReportF("Error: array parameter %s cannot be written.", value.name);
        return false;
    }
    // Set when a row was shorter than the longest one and had to be filled up; the dimensions
    // logged are the new ones.
    if (extended)
        VerboseReportF("WARNING! Size of array parameter part was extended (param name=%s; "
                       "dimension1=%d; dimension2=%d)",
                       value.name, static_cast<int>(param.dim1), static_cast<int>(param.dim2));
    return true;
}

// Finds the part by its name without the file ending and remembers the
// subcategory it was asked for.
bool FindRequestedLibPart(const GS::UniString& name, const GS::UniString& subcategory, API_LibPart& libPart) {
    VerboseReportF("Searching for library part with name = %s", name.ToCStr(CC_UTF8).Get());
    GS::UniString searchName = name;
    if (searchName.EndsWith(GS::UniString(".gsm")))
        searchName.DeleteLast(4);
    if (!SearchLibPartByName(searchName, libPart)) {
        VerboseReport("Library part is not found.");
        return false;
    }
    VerboseReportF("Library part is successfully found, index = %d", static_cast<int>(libPart.index));
    RememberLibPart(libPart.index, subcategory.ToCStr(CC_UTF8).Get());
    return true;
}

// The tool that places the part, by its subtype; an unknown one places objects.
API_ElemTypeID PlacingTool(const API_LibPart& libPart) {
    std::string subtype(libPart.parentUnID, strnlen(libPart.parentUnID, BracedGuidLength));
    VerboseReportF("The subtype GUID of the library part is: %s", subtype.c_str());
    API_ElemTypeID type = GetLibPartElemType(libPart.parentUnID);
    if (const char* line = TypeLine(type)) {
        VerboseReport(line);
        return type;
    }
    VerboseReport("Error: type of library part is unknown.");
    return API_ObjectID;
}

void SetDefaultLibPart(API_ElemTypeID type, Int32 libInd, API_Element& element, API_Element& mask) {
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    if (type == API_ObjectID || type == API_LampID) {
        element.object.libInd = libInd;
        ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, libInd);
    } else {
        element.window.openingBase.libInd = libInd;
        ACAPI_ELEMENT_MASK_SET(mask, API_WindowType, openingBase.libInd);
    }
}

// The part's own parameters replace those of the tool's defaults, then take
// the requested values.
StatusCode SetDefaultParameters(Int32 libInd, const GS::Array<JsonGdlParameter>& parameters,
                                MemoHolder& memo) {
    double a = 0.0, b = 0.0;
    Int32 count = 0;
    API_AddParType** partParams = nullptr;
    if (ACAPI_LibPart_GetParams(libInd, &a, &b, &count, &partParams) != NoError)
        return StatusLibPartError;
    ACAPI_DisposeAddParHdl(&memo->params);
    memo->params = partParams;

    for (const JsonGdlParameter& value : parameters) {
        API_AddParType* param = FindGdlParam(memo->params, value.name);
        // The defaults are changed whole or not at all.
        if (param != nullptr && !ApplyParameter(*param, value))
            return StatusParameterChangeError;
    }
    return StatusOk;
}

// The placing tool becomes the current one, with its settings dialog open.
StatusCode SelectPlacingTool(API_ElemTypeID type) {
    API_ToolBoxItem toolboxItem = {};
    toolboxItem.typeID = type;
    if (ACAPI_Environment(APIEnv_SetToolBoxModeID, &toolboxItem) != NoError) {
        VerboseReport("Error: toolbox mode cannot be changed.");
        return StatusToolboxError;
    }
    ACAPI_Environment(APIEnv_OpenSettingsDialogID, &toolboxItem);
    VerboseReport("The right settings dialog for the loaded library part is called.");
    return StatusOk;
}

} // namespace

StatusCode LoadLibPartDefaults(const GS::UniString& name, const GS::UniString& subcategory,
                               const GS::Array<JsonGdlParameter>& parameters) {
    API_LibPart libPart = {};
    if (!FindRequestedLibPart(name, subcategory, libPart))
        return StatusLibPartError;
    const API_ElemTypeID type = PlacingTool(libPart);

    API_Element element = {};
    element.header.typeID = type;
    MemoHolder memo;
    if (ACAPI_Element_GetDefaults(&element, &memo.Get()) != NoError)
        return StatusParameterChangeError;
    API_Element mask;
    SetDefaultLibPart(type, libPart.index, element, mask);
    if (StatusCode status = SetDefaultParameters(libPart.index, parameters, memo))
        return status;

    if (ACAPI_Element_ChangeDefaults(&element, &memo.Get(), &mask) != NoError) {
        VerboseReport("Error: element type defaults cannot be changed.");
        return StatusParameterChangeError;
    }
    VerboseReport("The element defaults are successfully set for the loaded library part.");
    return SelectPlacingTool(type);
}
