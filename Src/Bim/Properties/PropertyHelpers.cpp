/*
 * Keeps a descriptor of the add-on's property group for the whole session and builds the property
 * definitions that go into that group. The cached GUID starts as null and is checked with the host
 * on each lookup; when the host does not know it, the group is searched by its resource name and,
 * on request, created. The definition makers take such a group and only fill in descriptors, so
 * nothing they return exists in the project yet.
 */
#include "Bim/Properties/PropertyHelpers.hpp"
#include "Core/ResourceIds.hpp"

namespace Bim {

API_PropertyGroup CommonPropertyGroupInit() {
    API_PropertyGroup group;
    group.groupType = API_PropertyCustomGroupType;
    group.guid = APINULLGuid;
    ACAPI_Resource_GetLocUStr(group.name, LocalizedStrings, PropertyGroupNameItem, ACAPI_GetOwnResModule());
    return group;
}

namespace PropertyHelpers {

GSErrCode GetCommonPropertyGroup(API_PropertyGroup& group, bool create) {
    // Initialised once, safely, on the first call; lives until the add-on is unloaded.
    static API_PropertyGroup cache = CommonPropertyGroupInit();

    // Only the GUID goes into the probe. APIERR_BADID means the cached one names no group in the
    // current project, so the cache is filled again by name.
    API_PropertyGroup known;
    known.guid = cache.guid;
    GSErrCode err = ACAPI_Property_GetPropertyGroup(known);
    if (err == APIERR_BADID) {
        GS::Array<API_PropertyGroup> groups;
        if (GSErrCode listErr = ACAPI_Property_GetPropertyGroups(groups))
            return listErr;
        bool found = false;
        // The first group with the cached name wins, and its GUID is what lets later calls skip
        // this search.
        for (const API_PropertyGroup& candidate : groups) {
            if (candidate.name == cache.name) {
                cache.groupType = candidate.groupType;
                cache.guid = candidate.guid;
                cache.name = candidate.name;
                found = true;
                break;
            }
        }
        // With create false a missing group still ends in NoError, and the descriptor handed back
        // then carries a GUID the host does not know.
        if (!found && create) {
            // Creation works on a copy, so a refused call leaves the cache as it was.
            API_PropertyGroup made = cache;
            if (GSErrCode createErr = ACAPI_Property_CreatePropertyGroup(made))
                return createErr;
            cache = made;
        }
    } else if (err != NoError) {
        // Any other refusal is the host's answer, not a group to write into.
        return err;
    }
    group = cache;
    return NoError;
}

} // namespace PropertyHelpers

// The value type, the default value and editability are not set here; MakeTypedDefinition adds
// them.
API_PropertyDefinition MakeMetaPropertyDefinition(const API_PropertyGroup& group, const GS::UniString& name) {
    API_PropertyDefinition definition;
    definition.definitionType = API_PropertyCustomDefinitionType;
    definition.guid = APINULLGuid;
    definition.groupGuid = group.guid;
    definition.name = name;
    definition.name.Trim();
    definition.description.Clear();
    definition.collectionType = API_PropertySingleCollectionType;
    definition.measureType = API_PropertyDefaultMeasureType;
    return definition;
}

namespace {

API_PropertyDefinition MakeTypedDefinition(const API_PropertyGroup& group, const GS::UniString& name,
                                           API_VariantType type, bool editable) {
    API_PropertyDefinition definition = MakeMetaPropertyDefinition(group, name);
    // The default value's variant has to carry the same type as the definition, so both are set
    // from one argument.
    definition.valueType = type;
    definition.defaultValue.basicValue.singleVariant.variant.type = type;
    definition.canValueBeEditable = editable;
    return definition;
}

} // namespace

// Boolean and integer definitions are made non-editable, real and string ones editable.
API_PropertyDefinition MakeBoolPropertyDefinition(const API_PropertyGroup& group, const GS::UniString& name) {
    return MakeTypedDefinition(group, name, API_PropertyBooleanValueType, false);
}

API_PropertyDefinition MakeIntegerPropertyDefinition(const API_PropertyGroup& group,
                                                     const GS::UniString& name) {
    return MakeTypedDefinition(group, name, API_PropertyIntegerValueType, false);
}

API_PropertyDefinition MakeRealPropertyDefinition(const API_PropertyGroup& group, const GS::UniString& name) {
    return MakeTypedDefinition(group, name, API_PropertyRealValueType, true);
}

API_PropertyDefinition MakeStringPropertyDefinition(const API_PropertyGroup& group,
                                                    const GS::UniString& name) {
    return MakeTypedDefinition(group, name, API_PropertyStringValueType, true);
}

} // namespace Bim
