// Element memo calls of the ARCHICAD API.
#ifndef ACAPI_MEMO_H
#define ACAPI_MEMO_H

#include "APIdefs_Memo.h"

// Fills the parts of the mask with handles that the caller releases.
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo,
                                UInt64 mask = APIMemoMask_Polygon);
// Releases every handle of the memo and clears it.
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);

#endif
