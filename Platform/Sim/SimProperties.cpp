#include "SimProperties.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "ACAPinc.h"

namespace Sim {

Properties& GetProperties() {
    return Host::Get().Piece<Properties>();
}

namespace {

API_Guid NewGuid() {
    GS::Guid guid;
    guid.Generate();
    return GSGuid2APIGuid(guid);
}

bool Fits(const API_Variant& variant, API_VariantType type) {
    return variant.type == type;
}

} // namespace

// Takes the name as it comes, even an empty or used one; ACAPI_Property_CreatePropertyGroup checks
// it before calling here.
API_Guid Properties::AddGroup(const GS::UniString& name, API_PropertyGroupType type) {
    API_PropertyGroup group;
    group.groupType = type;
    group.guid = NewGuid();
    group.name = name;
    groups.push_back(group);
    return group.guid;
}

API_Guid Properties::AddDefinition(API_PropertyDefinition definition) {
    // Overwrites any GUID the caller had put into the definition.
    definition.guid = NewGuid();
    // The size before the push is the position the definition is about to get: with two stored,
    // the third is indexed as 2. The index holds as long as definitions are appended and not
    // erased or reordered.
    definitionIndex[definition.guid] = definitions.size();
    definitions.push_back(std::move(definition));
    // The parameter has been moved from, so the GUID is read back from the stored copy.
    return definitions.back().guid;
}

API_Guid Properties::AddClassificationSystem(const GS::UniString& name) {
    ClassificationSystem system;
    system.system.guid = NewGuid();
    system.system.name = name;
    systems.push_back(system);
    return system.system.guid;
}

API_Guid Properties::AddClassificationItem(const API_Guid& parent, const GS::UniString& id) {
    ClassificationNode node;
    node.item.guid = NewGuid();
    node.item.id = id;
    node.item.name = id;
    // The parent's GUID alone tells the two cases apart: a system gains a root, an existing item
    // gains a child. When it matches neither, the item is stored with no link to it.
    for (ClassificationSystem& system : systems) {
        if (system.system.guid == parent)
            system.roots.push_back(node.item.guid);
    }
    // The parent's child list is extended before the new node goes in, because emplace may rehash
    // the map and invalidate this iterator.
    auto it = items.find(parent);
    if (it != items.end())
        it->second.children.push_back(node.item.guid);
    items.emplace(node.item.guid, node);
    return node.item.guid;
}

// Removes the group alone: its definitions and the values stored for them stay. An unknown GUID
// changes nothing.
void Properties::DeleteGroup(const API_Guid& guid) {
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (it->guid == guid) {
            groups.erase(it);
            return;
        }
    }
}

const API_PropertyGroup* Properties::FindGroup(const API_Guid& guid) const {
    for (const API_PropertyGroup& group : groups) {
        if (group.guid == guid)
            return &group;
    }
    return nullptr;
}

// The pointer leads into the definitions vector, so it holds until the next AddDefinition, which
// may reallocate the storage.
const API_PropertyDefinition* Properties::FindDefinition(const API_Guid& guid) const {
    auto it = definitionIndex.find(guid);
    return it == definitionIndex.end() ? nullptr : &definitions[it->second];
}

// Names are compared within one group, as two groups may each hold a definition of the same name.
const API_PropertyDefinition* Properties::FindDefinition(const API_Guid& groupGuid,
                                                         const GS::UniString& name) const {
    for (const API_PropertyDefinition& definition : definitions) {
        if (definition.groupGuid == groupGuid && definition.name == name)
            return &definition;
    }
    return nullptr;
}

const API_PropertyValue* Properties::FindValue(const API_Guid& element, const API_Guid& definition) const {
    return FindValue(FindValues(element), definition);
}

const Properties::Values* Properties::FindValues(const API_Guid& element) const {
    auto it = values.find(element);
    return it == values.end() ? nullptr : &it->second;
}

const API_PropertyValue* Properties::FindValue(const Values* elementValues, const API_Guid& definition) {
    return elementValues == nullptr ? nullptr : elementValues->Find(definition);
}

API_PropertyValue& Properties::Values::operator[](const API_Guid& definition) {
    for (auto& entry : entries) {
        if (entry.first == definition)
            return entry.second;
    }
    entries.emplace_back(definition, API_PropertyValue());
    return entries.back().second;
}

const API_PropertyValue* Properties::Values::Find(const API_Guid& definition) const {
    for (const auto& entry : entries) {
        if (entry.first == definition)
            return &entry.second;
    }
    return nullptr;
}

void Properties::Values::Erase(const API_Guid& definition) {
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry->first == definition) {
            entries.erase(entry);
            return;
        }
    }
}

namespace {

// Checks one property against its definition, as the host refuses a value
// that is not of the definition's type.
GSErrCode CheckProperty(const API_Property& property) {
    // The project's own definition decides the expected type; from the copy inside the property
    // just the GUID is used.
    const API_PropertyDefinition* definition = GetProperties().FindDefinition(property.definition.guid);
    if (definition == nullptr)
        return APIERR_BADID;
    // A property marked as default skips the type check, since StoreProperty ignores its value.
    if (!property.isDefault && !Fits(property.value.singleVariant.variant, definition->valueType))
        return APIERR_BADVALUE;
    return NoError;
}

void StoreProperty(const API_Guid& element, const API_Property& property) {
    auto& elementValues = GetProperties().values[element];
    if (property.isDefault)
        elementValues.Erase(property.definition.guid);
    else
        elementValues[property.definition.guid] = property.value;
}

} // namespace

} // namespace Sim

// Every definition of the project applies to every element: availability is kept, not enforced.
GSErrCode ACAPI_Element_GetPropertyDefinitions(const API_Guid& elemGuid, API_PropertyDefinitionFilter,
                                               GS::Array<API_PropertyDefinition>& definitions) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_GetPropertyDefinitions"))
        return err;
    if (Sim::GetDatabase().Find(elemGuid) == nullptr)
        return APIERR_BADID;
    const std::vector<API_PropertyDefinition>& all = Sim::GetProperties().definitions;
    definitions.Clear();
    definitions.SetCapacity(static_cast<USize>(all.size()));
    for (const API_PropertyDefinition& definition : all)
        definitions.Push(definition);
    return NoError;
}

GSErrCode ACAPI_Element_GetProperties(const API_Guid& elemGuid,
                                      const GS::Array<API_PropertyDefinition>& definitions,
                                      GS::Array<API_Property>& properties) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_GetProperties"))
        return err;
    if (Sim::GetDatabase().Find(elemGuid) == nullptr)
        return APIERR_BADID;
    Sim::Properties& state = Sim::GetProperties();
    // The element's values are looked up once, not once for each definition.
    const Sim::Properties::Values* values = state.FindValues(elemGuid);
    GS::Array<API_Property> result;
    result.SetCapacity(definitions.GetSize());
    for (const API_PropertyDefinition& requested : definitions) {
        const API_PropertyDefinition* definition = state.FindDefinition(requested.guid);
        if (definition == nullptr)
            return APIERR_BADID;
        result.Push(API_Property());
        API_Property& property = result.GetLast();
        property.definition = *definition;
        const API_PropertyValue* value = Sim::Properties::FindValue(values, definition->guid);
        property.isDefault = value == nullptr;
        property.value = value != nullptr ? *value : definition->defaultValue.basicValue;
    }
    properties = std::move(result);
    return NoError;
}

#if AC_VERSION >= 22
GSErrCode ACAPI_Element_SetProperty(const API_Guid& elemGuid, const API_Property& property) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_SetProperty"))
        return err;
    if (Sim::GetDatabase().Find(elemGuid) == nullptr)
        return APIERR_BADID;
    if (GSErrCode err = Sim::CheckProperty(property))
        return err;
    Sim::StoreProperty(elemGuid, property);
    return NoError;
}
#endif

GSErrCode ACAPI_Element_SetProperties(const API_Guid& elemGuid, const GS::Array<API_Property>& properties) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_SetProperties"))
        return err;
    if (Sim::GetDatabase().Find(elemGuid) == nullptr)
        return APIERR_BADID;
    // All properties are checked before the first is stored. If the third of three has the wrong
    // type, the first two are not stored either. When a definition occurs twice in the list, the
    // later entry wins.
    for (const API_Property& property : properties) {
        if (GSErrCode err = Sim::CheckProperty(property))
            return err;
    }
    for (const API_Property& property : properties)
        Sim::StoreProperty(elemGuid, property);
    return NoError;
}

GSErrCode ACAPI_Property_CreatePropertyDefinition(API_PropertyDefinition& definition) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Property_CreatePropertyDefinition"))
        return err;
    Sim::Properties& state = Sim::GetProperties();
    // The group is looked up first, so an unknown group answers APIERR_BADID even when the name is
    // empty as well.
    if (state.FindGroup(definition.groupGuid) == nullptr)
        return APIERR_BADID;
    if (definition.name.IsEmpty())
        return APIERR_BADNAME;
    if (state.FindDefinition(definition.groupGuid, definition.name) != nullptr)
        return APIERR_NAMEALREADYUSED;
    // AddDefinition works on a copy, so the new GUID has to be written back for the caller to see
    // it.
    definition.guid = state.AddDefinition(definition);
    return NoError;
}

GSErrCode ACAPI_Property_GetPropertyGroup(API_PropertyGroup& group) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Property_GetPropertyGroup"))
        return err;
    // The GUID is the one input field; on success the whole record is replaced by the stored
    // group.
    const API_PropertyGroup* found = Sim::GetProperties().FindGroup(group.guid);
    if (found == nullptr)
        return APIERR_BADID;
    group = *found;
    return NoError;
}

GSErrCode ACAPI_Property_GetPropertyGroups(GS::Array<API_PropertyGroup>& groups) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Property_GetPropertyGroups"))
        return err;
    const std::vector<API_PropertyGroup>& all = Sim::GetProperties().groups;
    groups.Clear();
    groups.SetCapacity(static_cast<USize>(all.size()));
    for (const API_PropertyGroup& group : all)
        groups.Push(group);
    return NoError;
}

GSErrCode ACAPI_Property_CreatePropertyGroup(API_PropertyGroup& group) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Property_CreatePropertyGroup"))
        return err;
    if (group.name.IsEmpty())
        return APIERR_BADNAME;
    // Group names are unique across the project, whereas definition names have to be unique just
    // within their group.
    for (const API_PropertyGroup& existing : Sim::GetProperties().groups) {
        if (existing.name == group.name)
            return APIERR_NAMEALREADYUSED;
    }
    group.guid = Sim::GetProperties().AddGroup(group.name, group.groupType);
    return NoError;
}

GSErrCode ACAPI_Classification_GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Classification_GetClassificationSystems"))
        return err;
    systems.Clear();
    for (const Sim::ClassificationSystem& system : Sim::GetProperties().systems)
        systems.Push(system.system);
    return NoError;
}

GSErrCode ACAPI_Classification_GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                                                GS::Array<API_ClassificationItem>& items) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Classification_GetClassificationSystemRootItems"))
        return err;
    const Sim::Properties& state = Sim::GetProperties();
    for (const Sim::ClassificationSystem& system : state.systems) {
        if (system.system.guid != systemGuid)
            continue;
        // Cleared once the system is found, so an unknown GUID leaves the caller's array alone. A
        // system without roots gives an empty array and NoError.
        items.Clear();
        // The lookup with at() relies on AddClassificationItem, which stores the node in items in
        // the same call that links it to its system.
        for (const API_Guid& root : system.roots)
            items.Push(state.items.at(root).item);
        return NoError;
    }
    return APIERR_BADID;
}

GSErrCode ACAPI_Classification_GetClassificationItemChildren(const API_Guid& itemGuid,
                                                             GS::Array<API_ClassificationItem>& children) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Classification_GetClassificationItemChildren"))
        return err;
    const Sim::Properties& state = Sim::GetProperties();
    auto it = state.items.find(itemGuid);
    if (it == state.items.end())
        return APIERR_BADID;
    // A leaf item is a valid request and gives an empty array. Just the direct children are
    // listed, so a caller walks the tree level by level.
    children.Clear();
    for (const API_Guid& child : it->second.children)
        children.Push(state.items.at(child).item);
    return NoError;
}
