// Property and classification calls of the ARCHICAD API.
#ifndef ACAPI_PROPERTIES_H
#define ACAPI_PROPERTIES_H

#include "APIdefs_Classification.h"
#include "APIdefs_Properties.h"

// Reads and writes the property values of elements and walks the classification trees.
// ACAPI_Element_GetPropertyDefinitions fills the array of definitions that
// ACAPI_Element_GetProperties takes to read the values, and changed values go back through the set
// calls. Classifications are read from the top down: the systems, then a system's root items by
// its GUID, then an item's children by its GUID, one level at a time.
GSErrCode ACAPI_Element_GetPropertyDefinitions(const API_Guid& elemGuid, API_PropertyDefinitionFilter filter,
                                               GS::Array<API_PropertyDefinition>& definitions);
GSErrCode ACAPI_Element_GetProperties(const API_Guid& elemGuid,
                                      const GS::Array<API_PropertyDefinition>& definitions,
                                      GS::Array<API_Property>& properties);
#if AC_VERSION >= 22
// Declared from ARCHICAD 22 on; code that also builds for 21 uses the array call below.
GSErrCode ACAPI_Element_SetProperty(const API_Guid& elemGuid, const API_Property& property);
#endif
GSErrCode ACAPI_Element_SetProperties(const API_Guid& elemGuid, const GS::Array<API_Property>& properties);

// The host gives the new definition or group its GUID.
GSErrCode ACAPI_Property_CreatePropertyDefinition(API_PropertyDefinition& definition);
GSErrCode ACAPI_Property_GetPropertyGroup(API_PropertyGroup& group);
GSErrCode ACAPI_Property_GetPropertyGroups(GS::Array<API_PropertyGroup>& groups);
GSErrCode ACAPI_Property_CreatePropertyGroup(API_PropertyGroup& group);

GSErrCode ACAPI_Classification_GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems);
GSErrCode ACAPI_Classification_GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                                                GS::Array<API_ClassificationItem>& items);
GSErrCode ACAPI_Classification_GetClassificationItemChildren(const API_Guid& itemGuid,
                                                             GS::Array<API_ClassificationItem>& children);

#endif
