// One section of the "Attributes" object (fills, surfaces, building materials,
// composites, layers). The attribute handler's two drivers call the sections
// of a set in their fixed orders; the add-on's own set is an explicit table,
// one row a kind made of the section's import and writer.
#ifndef ATTRIBUTESECTION_HPP
#define ATTRIBUTESECTION_HPP

#include "Core/StatusCode.hpp"

#include "APIdefs_Base.h"
#include "HashSet.hpp"

#include <json/json.h>

class AttributeHandler;

using AttributeIndexSet = GS::HashSet<API_AttributeIndex>;

// The exchanged attribute kinds; each has one section, one index map and one used set.
enum class AttributeKind { Fill, Surface, BuildingMaterial, Composite, Layer };
constexpr int AttributeKindCount = 5;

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
    AttributeSection* Get(AttributeKind kind) const { return sections[static_cast<int>(kind)]; }
    void Set(AttributeKind kind, AttributeSection* section) { sections[static_cast<int>(kind)] = section; }

private:
    AttributeSection* sections[AttributeKindCount] = {};
};

// The add-on's sections, one row a kind.
const AttributeSectionSet& AttributeSectionTable();

#endif
