// Attribute calls of the ARCHICAD API.
#ifndef ACAPI_ATTRIBUTES_H
#define ACAPI_ATTRIBUTES_H

#include "APIdefs_Attributes.h"

// The highest index of the type (deleted indexes included).
GSErrCode ACAPI_Attribute_GetNum(API_AttrTypeID typeID, API_AttributeIndex* count);
// By the head's type and index, or by name when the index is 0.
GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs);
GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index,
                                    API_AttributeDefExt* defs);
// APIERR_ATTREXIST, with the existing index in the head, for a name that exists.
GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDef* defs);
GSErrCode ACAPI_Attribute_CreateExt(API_Attribute* attribute, API_AttributeDefExt* defs);
GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDef* defs);
GSErrCode ACAPI_Attribute_ModifyExt(API_Attribute* attribute, API_AttributeDefExt* defs);
// By the head's type and name; the index into the head, APIERR_BADNAME when none.
GSErrCode ACAPI_Attribute_Search(API_Attr_Head* head);
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs);
GSErrCode ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs);

#endif
