// One section of the "Attributes" object (fills, surfaces, building materials,
// composites, layers). Each section registers itself; the attribute handler's
// two drivers call the sections in their fixed orders.
#ifndef ATTRIBUTESECTION_HPP
#define ATTRIBUTESECTION_HPP

#include "Core/StatusCode.hpp"

#include "APIdefs_Base.h"
#include "HashSet.hpp"

#include <json/json.h>

class AttributeHandler;

using AttributeIndexSet = GS::HashSet<API_AttributeIndex>;

enum class AttributeSectionKind { Patterns, Surfaces, BuildingMaterials, Composites, Layers };
constexpr int AttributeSectionCount = 5;

class AttributeSection {
public:
    virtual ~AttributeSection() = default;
    // Imports a received section; only composites look at the flag.
    virtual StatusCode Import(AttributeHandler& handler, const Json::Value& section,
                              bool modifyComposites) = 0;
    // Appends the used attributes to the array; only fills put indexes into
    // emptyFills (the fills that are left out as empty).
    virtual StatusCode Write(AttributeHandler& handler, Json::Value& entries,
                             AttributeIndexSet& emptyFills) = 0;
};

// The section of each kind, or none.
class AttributeSectionSet {
public:
    AttributeSection* Get(AttributeSectionKind kind) const { return sections[static_cast<int>(kind)]; }
    void Set(AttributeSectionKind kind, AttributeSection* section) {
        sections[static_cast<int>(kind)] = section;
    }

private:
    AttributeSection* sections[AttributeSectionCount] = {};
};

// The sections the add-on registers at load.
const AttributeSectionSet& RegisteredAttributeSections();

// A static object of this type puts a section of the add-on into the set.
struct AttributeSectionRegistration {
    AttributeSectionRegistration(AttributeSectionKind kind, AttributeSection& section);
};

#endif
