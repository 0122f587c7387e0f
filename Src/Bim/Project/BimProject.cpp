#include "Bim/Project/BimProject.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Project/ProjectKeys.hpp"
#include "Json/JsonReaders.hpp"

namespace {

// A missing member reads as null.
const Json::Value& MemberOf(const Json::Value& object, const char* key) {
    // The object test comes first because jsoncpp's operator[] takes a string name only on an
    // object or null; a number or an array gives the null value here.
    return object.isObject() ? object[key] : Json::Value::nullSingleton();
}

template <class Kind>
StatusCode ReadElements(const Json::Value& items, const char* key, GS::Array<Kind>& target, bool required) {
    if (items.isNull())
        return StatusOk;
    if (!items.isArray())
        return ReportMalformedArray(key);
    // Nothing reserved from the document's count: a long array of items that
    // are refused at the first would reserve room for that many elements.
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        // An item of another kind has no id to name: its array is named.
        if (!items[i].isObject())
            return ReportMalformedObject(key);
        Kind element;
        if (StatusCode status = element.FromJson(items[i], required))
            return status;
        target.Push(std::move(element));
    }
    return StatusOk;
}

} // namespace

StatusCode CheckRequestAttributes(const Json::Value& attributes) {
    if (!attributes.isNull() && !attributes.isObject())
        return ReportMalformedObject(ProjectKeys::Attributes);
    return StatusOk;
}

StatusCode ReadRequestAttributes(Bim::BimProject& project, const Json::Value& attributes) {
    if (StatusCode status = CheckRequestAttributes(attributes))
        return status;
    // With null attributes, MemberOf gives null for all five sections, and the import still runs.
    return project.GetAttributeHandler().ImportAttributes(
        MemberOf(attributes, AttributeKeys::Composites),
        MemberOf(attributes, AttributeKeys::BuildingMaterials), MemberOf(attributes, AttributeKeys::Surfaces),
        MemberOf(attributes, AttributeKeys::Patterns), MemberOf(attributes, AttributeKeys::Layers), false);
}

StatusCode ReadRequestLevels(GS::Array<Bim::BimStory>& levels, const Json::Value& document) {
    const Json::Value& items = MemberOf(document, ProjectKeys::Levels);
    // Unlike an element group, the levels are mandatory: a missing member reads as null, which is
    // not an array and is refused.
    if (!items.isArray())
        return ReportMalformedArray(ProjectKeys::Levels);
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        Bim::BimStory story;
        if (StatusCode status = story.FromJson(items[i]))
            return status;
        levels.Push(story);
    }
    return StatusOk;
}

StatusCode ReadElementSet(const Json::Value& group, const char* key, Bim::BimElements& target,
                          bool required) {
    if (group.isNull())
        return StatusOk;
    if (!group.isObject())
        return ReportMalformedObject(key);
    StatusCode status = StatusOk;
    target.ForEachKind([&](auto& array, const char* setName) {
        // The walk over the kinds cannot be broken off from here, so after a failure the remaining
        // kinds are skipped by this test and the first error is the one returned.
        if (status == StatusOk)
            status = ReadElements(group[setName], setName, array, required);
    });
    return status;
}

namespace Bim {

StatusCode BimProject::FromJson(const Json::Value& document) {
    if (!document.isObject())
        return StatusJsonFormatError;
    if (StatusCode status = info.FromJson(document))
        return status;
    const Json::Value& attributes = document[ProjectKeys::Attributes];
    // Only the shape is checked here; the import waits until the stories and elements have parsed,
    // so an error in those returns before it.
    if (StatusCode status = CheckRequestAttributes(attributes))
        return status;
    if (StatusCode status = ReadRequestLevels(levels, document))
        return status;
    // The flag travels down to each element's FromJson: true for elements to create, false for
    // those to modify or delete. The references let the loop fill the members directly.
    const struct {
        const char* key;
        BimElements& target;
        bool required;
    } groups[] = {{ProjectKeys::ElementsToCreate, toCreate, true},
                  {ProjectKeys::ElementsToModify, toModify, false},
                  {ProjectKeys::ElementsToDelete, toDelete, false}};
    for (const auto& group : groups) {
        if (StatusCode status = ReadElementSet(document[group.key], group.key, group.target, group.required))
            return status;
    }
    return ReadRequestAttributes(*this, attributes);
}

} // namespace Bim
