/*
 * Holds the structure choice and surface overrides that several element kinds share, and converts
 * them between host records and JSON. The structure type decides which of the two indexes has a
 * meaning, and -1 marks the one that does not apply. Surfaces follow the same convention, with -1
 * for a surface that is not overridden.
 */
#include "Bim/Elements/BimStructure.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Json/JsonReaders.hpp"

#include "UniString.hpp"

namespace Bim {

void BimStructureMembers::StructureFromApi(API_ModelElemStructureType type,
                                           API_AttributeIndex buildingMaterial,
                                           API_AttributeIndex composite) {
    // The cast relies on the host numbering its structure kinds like BimStructureType. Another
    // kind, such as a profile, keeps both indexes at -1.
    structureType = static_cast<UInt32>(type);
    buildingMaterialIndex = -1;
    compositeIndex = -1;
    if (structureType == StructureBuildingMaterial)
        buildingMaterialIndex = buildingMaterial;
    else if (structureType == StructureComposite)
        compositeIndex = composite;
}

// Writes all three members whatever the type is. A composite with index 7 gives "Composite", -1
// and 7; a type that is neither gives "Unknown" and -1 twice.
void BimStructureMembers::WriteStructure(Json::Value& placement) const {
    const char* name = ElementKeys::Unknown;
    Int32 material = -1;
    Int32 composite = -1;
    if (structureType == StructureBuildingMaterial) {
        name = ElementKeys::BuildingMaterial;
        material = buildingMaterialIndex;
    } else if (structureType == StructureComposite) {
        name = ElementKeys::Composite;
        composite = compositeIndex;
    }
    placement[ElementKeys::StructureType] = name;
    placement[ElementKeys::BuildingMaterialIndex] = material;
    placement[ElementKeys::CompositeIndex] = composite;
}

StatusCode BimStructureMembers::ReadStructure(const Json::Value& placement, bool required) {
    const Json::Value& member = placement[ElementKeys::StructureType];
    if (member.isNull()) {
        structureType = StructureComposite;
        return GetJsonInt(placement, ElementKeys::CompositeIndex, compositeIndex, required);
    }
    GS::UniString name;
    if (StatusCode status = GetJsonString(placement, ElementKeys::StructureType, name, required))
        return status;
    if (name.IsEqual(ElementKeys::BuildingMaterial, GS::CaseInsensitive)) {
        structureType = StructureBuildingMaterial;
        // The building-material index is the only one read here. A composite index left from
        // before does no harm, as WriteStructure picks by structureType.
        return GetJsonInt(placement, ElementKeys::BuildingMaterialIndex, buildingMaterialIndex, required);
    }
    if (name.IsEqual(ElementKeys::Composite, GS::CaseInsensitive)) {
        structureType = StructureComposite;
        return GetJsonInt(placement, ElementKeys::CompositeIndex, compositeIndex, required);
    }
    // An unrecognised name fails a required read; in an optional one the structure stays as it
    // was.
    return required ? StatusJsonFormatError : StatusOk;
}

Json::Value SurfaceToJson(const API_OverriddenAttribute& surface) {
    // Index 0 is a real value here, so the absence of an override has to be -1.
    return surface.overridden ? Json::Value(static_cast<Int32>(surface.attributeIndex)) : Json::Value(-1);
}

void ReadSurface(const Json::Value& placement, const char* key, API_OverriddenAttribute& surface) {
    const Json::Value& member = placement[key];
    // Stays -1 for a missing member and for values such as 5.0 or "5", which are not JSON
    // integers.
    Int16 index = -1;
    // Only JSON integers count; the low 16 bits are the index, as the host's were.
    if (member.type() == Json::intValue)
        index = static_cast<Int16>(static_cast<UInt16>(static_cast<UInt64>(member.asLargestInt()) & 0xFFFF));
    else if (member.type() == Json::uintValue)
        index = static_cast<Int16>(static_cast<UInt16>(member.asLargestUInt() & 0xFFFF));
    // 65541 is cut to 5, and 65535 becomes -1 as a signed 16-bit number.
    surface.attributeIndex = index;
    // A negative index leaves the flag as it came in; SurfaceToJson gives -1 in either case.
    if (index >= 0)
        surface.overridden = true;
}

// The three surfaces have the same type, so the compiler will not notice swapped arguments: the
// order is top, side, bottom.
void ReadShellSurfaces(const Json::Value& placement, API_OverriddenAttribute& top,
                       API_OverriddenAttribute& side, API_OverriddenAttribute& bottom) {
    ReadSurface(placement, ElementKeys::TopMat, top);
    ReadSurface(placement, ElementKeys::BotMat, bottom);
    ReadSurface(placement, ElementKeys::SideMat, side);
}

void WriteShellSurfaces(Json::Value& placement, const API_OverriddenAttribute& top,
                        const API_OverriddenAttribute& side, const API_OverriddenAttribute& bottom) {
    placement[ElementKeys::TopMat] = SurfaceToJson(top);
    placement[ElementKeys::SideMat] = SurfaceToJson(side);
    placement[ElementKeys::BotMat] = SurfaceToJson(bottom);
}

} // namespace Bim
