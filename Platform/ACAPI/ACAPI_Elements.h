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

struct API_ElementMemo;

// A new element from the record (its head GUID is the host's to give) and the
// memo parts of its kind; the record comes back with the new element's head.
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo);
// Deleting a wall deletes the windows and doors it holds.
#if AC_VERSION >= 23
GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elemGuids);
#else
GSErrCode ACAPI_Element_Delete(API_Elem_Head** elemHead, Int32 nItem);
#endif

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
