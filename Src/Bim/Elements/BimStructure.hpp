// What walls, slabs and roofs share: the structure (one building material or a
// composite) and the overridden surfaces, between host records and JSON.
#ifndef BIMSTRUCTURE_HPP
#define BIMSTRUCTURE_HPP

#include "Bim/Values/BimPolygon.hpp"
#include "Core/StatusCode.hpp"

#include "APIdefs_Elements.h"

#include <json/json.h>

namespace Bim {

class MemberReader;

enum BimStructureType : UInt32 { StructureBuildingMaterial = 0, StructureComposite = 1 };

// The first three fields of the wall, slab and roof records.
struct BimStructureMembers {
    UInt32 structureType = StructureBuildingMaterial;
    Int32 buildingMaterialIndex = -1;
    Int32 compositeIndex = -1;

    // The host's structure kind; only the index of that kind is kept.
    void StructureFromApi(API_ModelElemStructureType type, API_AttributeIndex buildingMaterial,
                          API_AttributeIndex composite);
    void WriteStructure(Json::Value& placement) const;
    // "structureType" missing or null reads as a composite; a text outside the
    // table leaves the three fields as they are when not required.
    StatusCode ReadStructure(const MemberReader& members);
};

// What slabs and roofs add: thickness, top, edge and bottom surfaces, outline.
struct BimShellMembers : BimStructureMembers {
    double thickness = 0.0;
    API_OverriddenAttribute topMat = {};
    API_OverriddenAttribute sideMat = {};
    API_OverriddenAttribute botMat = {};
    BimPolygonList polygonList;
};

// A "structureType" text of the table ("Unknown", which the writer writes, is not).
bool IsKnownStructureType(const Json::Value& member);

// The override's index when it is overridden, else -1.
Json::Value SurfaceToJson(const API_OverriddenAttribute& surface);
// Never required, never failing: a JSON integer of 0 or more overrides the surface.
void ReadSurface(const Json::Value& placement, const char* key, API_OverriddenAttribute& surface);

} // namespace Bim

#endif
