// Element database calls: reading, changing, lists, defaults, selection, undo.
#ifndef ACAPI_ELEMENTS_H
#define ACAPI_ELEMENTS_H

#include "APIdefs_Elements.h"
#include "APIdefs_Selection.h"
#include "Array.hpp"

#include <functional>

GSErrCode ACAPI_Element_Get(API_Element* element, UInt32 mask = 0);
GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32 mask = 0);
GSErrCode ACAPI_Element_GetElemList(API_ElemTypeID typeID, GS::Array<API_Guid>* elemList,
                                    UInt32 filterBits = 0, API_ElemVariationID variationID = APIVarId_Generic,
                                    const API_Guid& renovationFilterGuid = APINULLGuid);

#if AC_VERSION >= 23
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs,
                              bool onlyEditable, bool ignorePartialSelection = false,
                              API_SelRelativePosID relativePosToMarquee = API_InsidePartially);
#else
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, API_Neig*** selNeigs, bool onlyEditable,
                              bool ignorePartialSelection = false,
                              API_SelRelativePosID relativePosToMarquee = API_InsidePartially);
#endif

// Runs the command at once; its changes form one undo step under the name. A
// failing command's changes are taken back.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString,
                                    const std::function<GSErrCode()>& command);

#endif
