// Property records of the ARCHICAD API.
#ifndef APIDEFS_PROPERTIES_H
#define APIDEFS_PROPERTIES_H

#include "APIdefs_Base.h"
#include "Array.hpp"

enum API_PropertyGroupType : Int32 {
    API_PropertyStaticBuiltInGroupType = 0,
    API_PropertyDynamicBuiltInGroupType = 1,
    API_PropertyCustomGroupType = 2
};

enum API_PropertyDefinitionType : Int32 {
    API_PropertyStaticBuiltInDefinitionType = 0,
    API_PropertyDynamicBuiltInDefinitionType = 1,
    API_PropertyCustomDefinitionType = 2
};

// Tells which half of an API_PropertyValue counts: singleVariant for a single value, listVariant
// for a list.
enum API_PropertyCollectionType : Int32 {
    API_PropertyUndefinedCollectionType = 0,
    API_PropertySingleCollectionType = 1,
    API_PropertyListCollectionType = 2
};

// Names the one field of API_Variant that carries the value; 2, for example, points to
// doubleValue.
enum API_VariantType : Int32 {
    API_PropertyUndefinedValueType = 0,
    API_PropertyIntegerValueType = 1,
    API_PropertyRealValueType = 2,
    API_PropertyStringValueType = 3,
    API_PropertyBooleanValueType = 4,
    API_PropertyGuidValueType = 5
};

enum API_PropertyMeasureType : Int32 {
    API_PropertyUndefinedMeasureType = 0,
    API_PropertyDefaultMeasureType = 1
};

enum API_PropertyDefinitionFilter : Int32 { API_PropertyDefinitionFilter_All = 0 };

// The fields lie side by side instead of in a union, so writing one does not clear the others. Set
// type together with the value: a doubleValue of 2.5 counts only with API_PropertyRealValueType.
struct API_Variant {
    API_VariantType type = API_PropertyUndefinedValueType;
    Int32 intValue = 0;
    double doubleValue = 0.0;
    bool boolValue = false;
    GS::UniString uniStringValue;
    API_Guid guidValue = APINULLGuid;
};

struct API_SingleVariant {
    API_Variant variant;
};

// Both members exist whatever the property is; the definition's collectionType decides which one
// to read.
struct API_PropertyValue {
    API_SingleVariant singleVariant;
    GS::Array<API_SingleVariant> listVariant;
};

struct API_PropertyDefaultValue {
    API_PropertyValue basicValue;
};

struct API_PropertyGroup {
    API_PropertyGroupType groupType = API_PropertyCustomGroupType;
    API_Guid guid = APINULLGuid;
    GS::UniString name;
};

// Starts as a custom definition with null guids and undefined collection, value and measure types,
// so these have to be filled in. groupGuid refers to the guid of an API_PropertyGroup.
struct API_PropertyDefinition {
    API_PropertyDefinitionType definitionType = API_PropertyCustomDefinitionType;
    API_Guid guid = APINULLGuid;
    API_Guid groupGuid = APINULLGuid;
    GS::UniString name;
    GS::UniString description;
    API_PropertyCollectionType collectionType = API_PropertyUndefinedCollectionType;
    API_VariantType valueType = API_PropertyUndefinedValueType;
    API_PropertyMeasureType measureType = API_PropertyUndefinedMeasureType;
    API_PropertyDefaultValue defaultValue;
    bool canValueBeEditable = false;
    // Classification items whose elements may carry the property.
    GS::Array<API_Guid> availability;
};

// Holds a whole copy of the definition, not a reference to it. isDefault starts as true, so giving
// an element its own value means clearing the flag as well as filling value.
struct API_Property {
    API_PropertyDefinition definition;
    // Set when the element holds the definition's default.
    bool isDefault = true;
    API_PropertyValue value;
};

#endif
