/*
 * Switches one placed element to the library part of the given name and sets its simple GDL
 * parameters. The part, the element and the parameter memo are read first, and each failure
 * returns before the project is touched. The edits are made on local copies, which one undoable
 * command then writes back together.
 */
#include "Library/LibPartUpdate.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Core/MemoHolder.hpp"
#include "Library/LibPartCache.hpp"
#include "Library/LibPartGdlParams.hpp"
#include "Library/LibPartSearch.hpp"
#include "Core/ResourceIds.hpp"

// The host takes from `element` just the fields set in `mask`; the parameter list travels in the
// memo. It has to run inside an undoable command.
GSErrCode ChangeElementStep(API_Element& element, const API_Element& mask, const API_ElementMemo& memo) {
    return ACAPI_Element_Change(&element, &mask, &memo, APIMemoMask_AddPars, true);
}

StatusCode UpdateLibPartElement(const char* archicadId, const char* elementName, const char* subcategory,
                                const GS::Array<JsonGdlParameter>& parameters) {
    // Names arrive as UTF-8 from the request; decoding them so keeps names outside ASCII findable.
    API_LibPart libPart = {};
    if (!SearchLibPartByName(GS::UniString(elementName, CC_UTF8), libPart))
        return StatusLibPartError;
    // Done before the element is read, so the part stays remembered even when a later step fails.
    RememberLibPart(libPart.index, subcategory);

    API_Element element = {};
    element.header.guid = GSGuid2APIGuid(GS::Guid(archicadId));
    // An element or parameter list that can't be read must not be changed from a zeroed record.
    if (GSErrCode err = ACAPI_Element_Get(&element)) {
        VerboseReportF("Error: ACAPI_Element_Get: #%s", ApiErrorName(err));
        return StatusElementDatabaseError;
    }

    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    switch (element.header.typeID) {
    case API_ObjectID:
        element.object.libInd = libPart.index;
        ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, libInd);
        break;
    case API_DoorID:
    // Doors and windows share the window member and its mask.
    case API_WindowID:
        element.window.openingBase.libInd = libPart.index;
        ACAPI_ELEMENT_MASK_SET(mask, API_WindowType, openingBase.libInd);
        break;
    // Other element types keep their library part: the mask stays clear and only parameters can
    // change.
    default:
        break;
    }

    MemoHolder memo;
    if (GSErrCode err = ACAPI_Element_GetMemo(element.header.guid, &memo.Get(), GdlParamsMemoMask)) {
        VerboseReportF("Error: ACAPI_Element_GetMemo: #%s", ApiErrorName(err));
        return StatusElementDatabaseError;
    }
    for (const JsonGdlParameter& value : parameters) {
        API_AddParType* param = FindGdlParam(memo->params, value.name);
        // Arrays are not written by a batch item; a scalar for one is of the wrong kind.
        if (param == nullptr || !GdlParamAccepts(*param, value) || param->typeMod != API_ParSimple)
            continue;
        if (param->typeID == APIParT_CString)
            SetGdlParamText(*param, value.text);
        else
            param->value.real = value.number;
    }

    GS::UniString undoName;
    ACAPI_Resource_GetLocUStr(undoName, LocalizedStrings, UpdateElementUndoItem, ACAPI_GetOwnResModule());
    // The lambda holds references to locals, which is valid because the command runs before this
    // call returns.
    GSErrCode err = ACAPI_CallUndoableCommand(
        undoName, [&]() -> GSErrCode { return ChangeElementStep(element, mask, memo.Get()); });
    return err != NoError ? StatusElementDatabaseError : StatusOk;
}
