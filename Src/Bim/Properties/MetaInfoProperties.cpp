/*
 * Stores meta information on an element as custom properties of one common group, and reads,
 * resets or replaces it. Writing looks up a definition by name through GroupDefinitions, has the
 * host create it when there is none, and then sets the value. Reading narrows the element's
 * definitions to the group and asks the host for their values. Both sides get the group from
 * GetCommonPropertyGroup, but reading passes false and accepts a null group, while writing passes
 * true. Replacing is a reset followed by a write.
 */
#include "Bim/Properties/MetaInfoProperties.hpp"
#include "Bim/Properties/BimClassification.hpp"
#include "Bim/Properties/PropertyHelpers.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace Bim {

namespace {

using LogLine::Text;

// Reading and writing share this test, so a value written under a definition is found again by the
// same rule.
bool IsGroupDefinition(const API_PropertyDefinition& definition, const API_PropertyGroup& group) {
    return definition.definitionType == API_PropertyCustomDefinitionType &&
           definition.groupGuid == group.guid;
}

// The group's definitions on one element by name, read from the host once and
// kept up to date with the definitions made meanwhile, so that writing many
// values does not search every definition for each of them. The names point
// into the host's answer: nothing of it is copied.
class GroupDefinitions {
public:
    // Nothing is read from the host until the first Find.
    GroupDefinitions(const API_Guid& element, const API_PropertyGroup& group)
        : element(element), group(group) {}

    // The definition of the name, or none; the host's error when the element's
    // definitions cannot be read (they are asked again for the next value).
    GSErrCode Find(const GS::UniString& name, const API_PropertyDefinition*& found) {
        found = nullptr;
        if (!loaded) {
            GSErrCode err =
                ACAPI_Element_GetPropertyDefinitions(element, API_PropertyDefinitionFilter_All, definitions);
            if (err != NoError) {
                definitions.Clear();
                Log("Error: ACAPI_Element_GetPropertyDefinitions: #%s", ApiErrorName(err));
                return err;
            }
            // A user's definition of the same name in another group is not ours to write.
            byName.reserve(definitions.GetSize());
            // The loop variable has to be a reference: byName keeps its address, and a copy would
            // be gone after each turn.
            for (const API_PropertyDefinition& definition : definitions) {
                if (IsGroupDefinition(definition, group))
                    byName.push_back(&definition);
            }
            // Of two of one name the first stays first.
            std::stable_sort(byName.begin(), byName.end(), NameLess);
            loaded = true;
        }
        // The search stops at the first name not less than the wanted one, which may be a
        // different name. With "Area" and "Width" in the list, "Height" stops at "Width", and the
        // comparison below turns that into none.
        auto at = std::lower_bound(byName.begin(), byName.end(), name, NameBefore);
        if (at != byName.end() && (*at)->name == name)
            found = *at;
        return NoError;
    }

    // In place of any definition of its name.
    const API_PropertyDefinition& Add(const API_PropertyDefinition& made) {
        // Expects a Find that succeeded before it, since loading appends to byName without
        // clearing it. The definition is copied first, so that byName points to the copy kept here
        // and not to the caller's variable.
        created.push_back(made);
        const API_PropertyDefinition* kept = &created.back();
        // Inserting at this place keeps the list sorted for the next search: "Height" goes between
        // "Area" and "Width".
        auto at = std::lower_bound(byName.begin(), byName.end(), kept->name, NameBefore);
        if (at != byName.end() && (*at)->name == kept->name)
            *at = kept;
        else
            byName.insert(at, kept);
        return *kept;
    }

private:
    // Sorting compares two entries and searching compares an entry with a name, hence two
    // functions. Both must use the same order, or the search misses names.
    static bool NameLess(const API_PropertyDefinition* a, const API_PropertyDefinition* b) {
        return a->name < b->name;
    }
    static bool NameBefore(const API_PropertyDefinition* a, const GS::UniString& name) {
        return a->name < name;
    }

    API_Guid element;
    API_PropertyGroup group;
    bool loaded = false;
    // Neither moves a definition while byName points to it.
    GS::Array<API_PropertyDefinition> definitions;
    std::deque<API_PropertyDefinition> created;
    // Sorted by name once loaded. The pointers lead into the two containers above, so a copy of
    // the whole object would still point into the original.
    std::vector<const API_PropertyDefinition*> byName;
};

// False for a type outside the four, with the definition left untouched.
bool MakeDefinition(const API_PropertyGroup& group, const BimMetaInfo& info,
                    API_PropertyDefinition& definition) {
    switch (info.GetValueType()) {
    case MetaInfoReal:
        definition = MakeRealPropertyDefinition(group, info.GetName());
        return true;
    case MetaInfoInteger:
        definition = MakeIntegerPropertyDefinition(group, info.GetName());
        return true;
    case MetaInfoString:
        definition = MakeStringPropertyDefinition(group, info.GetName());
        return true;
    case MetaInfoBoolean:
        definition = MakeBoolPropertyDefinition(group, info.GetName());
        return true;
    default:
        return false;
    }
}

// Types are matched by constant and not cast, because the two numberings differ. WriteMetaInfo has
// already refused an unknown type through MakeDefinition, so the default branch is not reached
// from there.
API_Variant ValueOf(const BimMetaInfo& info) {
    API_Variant variant;
    switch (info.GetValueType()) {
    case MetaInfoReal:
        variant.type = API_PropertyRealValueType;
        variant.doubleValue = info.GetDoubleValue();
        break;
    case MetaInfoInteger:
        variant.type = API_PropertyIntegerValueType;
        variant.intValue = info.GetIntegerValue();
        break;
    case MetaInfoString:
        variant.type = API_PropertyStringValueType;
        variant.uniStringValue = info.GetStringValue();
        break;
    case MetaInfoBoolean:
        variant.type = API_PropertyBooleanValueType;
        // A boolean is carried in the integer value: 0 is false, and any other number, such as 2,
        // is true.
        variant.boolValue = info.GetIntegerValue() != 0;
        break;
    default:
        break;
    }
    return variant;
}

GSErrCode WriteProperty(const API_Guid& element, const API_Property& property, const BimMetaInfo& info) {
#if AC_VERSION >= 22
    GSErrCode err = ACAPI_Element_SetProperty(element, property);
    if (err != NoError)
        Log("Error: ACAPI_Element_SetProperty: '%s' #%s", Text(info.GetName()).c_str(), ApiErrorName(err));
#else
    // Before version 22 the single property goes through the call that takes an array. In both
    // branches info only supplies the name for the log.
    GS::Array<API_Property> properties;
    properties.Push(property);
    GSErrCode err = ACAPI_Element_SetProperties(element, properties);
    if (err != NoError)
        Log("Error: ACAPI_Element_SetProperties: '%s' #%s", Text(info.GetName()).c_str(), ApiErrorName(err));
#endif
    return err;
}

GSErrCode WriteMetaInfo(const API_Guid& element, const API_PropertyGroup& group, const BimMetaInfo& info,
                        GroupDefinitions& definitions) {
    API_PropertyDefinition wanted;
    // Built even when the definition already exists, because its name is the key for the search
    // and its type is checked on the way.
    if (!MakeDefinition(group, info, wanted)) {
        Log("Error: Invalid MetaInfo Type: %d", static_cast<int>(info.GetValueType()));
        return APIERR_BADPARS;
    }
    const API_PropertyDefinition* used = nullptr;
    if (GSErrCode err = definitions.Find(wanted.name, used))
        return err;
    if (used == nullptr) {
        // The host offers a property only on elements whose classification is in its availability,
        // so a new definition lists every item of every system. A failed query throws, and the
        // exception passes through to the caller.
        GS::Array<API_ClassificationItem> items;
        CollectAllClassificationItems(items);
        for (const API_ClassificationItem& item : items)
            wanted.availability.Push(item.guid);
        // The host writes the new GUID into wanted, so the definition is added to the list only
        // after this call.
        if (GSErrCode err = ACAPI_Property_CreatePropertyDefinition(wanted)) {
            Log("Error: ACAPI_Property_CreatePropertyDefinition: '%s' #%s", Text(info.GetName()).c_str(),
                ApiErrorName(err));
            return err;
        }
        used = &definitions.Add(wanted);
    }
    API_Property property;
    property.definition = *used;
    // Marks the value as the element's own; GetMetaInfoProperties leaves out properties still at
    // their default.
    property.isDefault = false;
    property.value.singleVariant.variant = ValueOf(info);
    return WriteProperty(element, property, info);
}

} // namespace

GSErrCode GetGroupProperties(const API_Guid& element, GS::Array<API_Property>& properties) {
    properties.Clear();
    API_PropertyGroup group;
    if (GSErrCode err = PropertyHelpers::GetCommonPropertyGroup(group, false)) {
        Log("Error: PropertyHelpers::GetCommonPropertyGroup: #%s", ApiErrorName(err));
        return err;
    }
    // A null group is no error: the caller gets an empty list.
    if (group.guid == APINULLGuid)
        return NoError;
    GS::Array<API_PropertyDefinition> definitions;
    if (GSErrCode err =
            ACAPI_Element_GetPropertyDefinitions(element, API_PropertyDefinitionFilter_All, definitions)) {
        Log("Error: ACAPI_Element_GetPropertyDefinitions: #%s", ApiErrorName(err));
        return err;
    }
    // The group's definitions kept in place, in the host's order.
    USize kept = 0;
    // Moves the group's definitions to the front. With the group's at positions 1 and 3 of four,
    // they move to 0 and 1 and kept ends at 2. The test on kept avoids moving a definition onto
    // itself while nothing has been skipped.
    for (UIndex i = 0; i < definitions.GetSize(); ++i) {
        if (!IsGroupDefinition(definitions[i], group))
            continue;
        if (kept != i)
            definitions[kept] = std::move(definitions[i]);
        ++kept;
    }
    if (kept == 0)
        return NoError;
    // Cuts off the other groups' definitions and the emptied slots behind the kept ones.
    definitions.SetSize(kept);
    if (GSErrCode err = ACAPI_Element_GetProperties(element, definitions, properties)) {
        // A failed call may leave part of an answer; callers get all the properties or none.
        properties.Clear();
        Log("Error: ACAPI_Element_GetProperties: #%s", ApiErrorName(err));
        return err;
    }
    return NoError;
}

GSErrCode GetMetaInfoProperties(const API_Guid& element, GS::Array<BimMetaInfo>& infos) {
    infos.Clear();
    GS::Array<API_Property> properties;
    GSErrCode err = GetGroupProperties(element, properties);
    if (err != NoError)
        return err;
    for (const API_Property& property : properties) {
        if (!property.isDefault)
            infos.Push(BimMetaInfo(property));
    }
    return NoError;
}

GSErrCode SetMetaInfoProperties(const API_Guid& element, const GS::Array<BimMetaInfo>& infos) {
    // Returns before the group is requested, so an empty list does not bring one into being.
    if (infos.IsEmpty())
        return NoError;
    API_PropertyGroup group;
    if (GSErrCode err = PropertyHelpers::GetCommonPropertyGroup(group, true)) {
        Log("Error: PropertyHelpers::GetCommonPropertyGroup: #%s", ApiErrorName(err));
        return err;
    }
    // One object serves the whole list, so the host's definitions are read once, and a name that
    // occurs twice finds the definition made for its first entry.
    GroupDefinitions definitions(element, group);
    // A value that fails is logged and the next is still written; the caller gets NoError.
    for (const BimMetaInfo& info : infos)
        WriteMetaInfo(element, group, info, definitions);
    return NoError;
}

// Unlike the list version, this returns the error of the write. It reads the definitions anew on
// each call, so several values are better written as one list.
GSErrCode SetMetaInfoProperty(const API_Guid& element, const API_PropertyGroup& group,
                              const BimMetaInfo& info) {
    GroupDefinitions definitions(element, group);
    return WriteMetaInfo(element, group, info, definitions);
}

GSErrCode ResetGroupProperties(const API_Guid& element) {
    GS::Array<API_Property> properties;
    if (GSErrCode err = GetGroupProperties(element, properties))
        return err;
    if (properties.IsEmpty())
        return NoError;
    // Setting the flag makes the host drop the element's own value in favour of the definition's
    // default; the definitions themselves stay.
    for (API_Property& property : properties)
        property.isDefault = true;
    return ACAPI_Element_SetProperties(element, properties);
}

// The reset keeps old values from surviving: if the element has A and B and infos holds only A, B
// returns to its default. If the reset fails, nothing is written; with empty infos, the reset is
// all that happens.
GSErrCode ReplaceMetaInfoProperties(const API_Guid& element, const GS::Array<BimMetaInfo>& infos) {
    if (GSErrCode err = ResetGroupProperties(element))
        return err;
    return SetMetaInfoProperties(element, infos);
}

} // namespace Bim
