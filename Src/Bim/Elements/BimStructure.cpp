/*
 * Moves an element's structure and surface overrides between host values, the shared record and
 * JSON. The structure type decides which of the two indices counts, and the other one is held at
 * -1 when taken from the host or written out. Reading works through a MemberReader, which knows
 * whether the element's members are required. Surfaces are handled apart from that: they have no
 * failure path, and -1 stands for no override in both directions.
 */
#include "Bim/Elements/BimStructure.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/MemberReader.hpp"
#include "Json/JsonReaders.hpp"

#include "UniString.hpp"

namespace Bim {

void BimStructureMembers::StructureFromApi(API_ModelElemStructureType type,
                                           API_AttributeIndex buildingMaterial,
                                           API_AttributeIndex composite) {
    structureType = static_cast<UInt32>(type);
    // Both are reset first, so a record that is filled again does not keep the index of its former
    // kind. A host type other than these two leaves both at -1.
    buildingMaterialIndex = -1;
    compositeIndex = -1;
    if (structureType == StructureBuildingMaterial)
        buildingMaterialIndex = buildingMaterial;
    else if (structureType == StructureComposite)
        compositeIndex = composite;
}

void BimStructureMembers::WriteStructure(Json::Value& placement) const {
    // These defaults stand for a type outside the table: "Unknown" with -1 for both indices. For a
    // composite with index 12 the result is "Composite", -1 and 12.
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

StatusCode BimStructureMembers::ReadStructure(const MemberReader& members) {
    // Both indices are checked when sent, also the one the structure does not take.
    for (const char* key :
         {ElementKeys::BuildingMaterialIndex.c_str(), ElementKeys::CompositeIndex.c_str()}) {
        // The value goes to a local and is dropped, as this loop only checks. It runs before a
        // field is changed, so a bad index here leaves the record as it was.
        Int32 index = 0;
        if (members.Sent(key)) {
            if (StatusCode status = members.Integer(key, index))
                return status;
        }
    }
    if (!members.Sent(ElementKeys::StructureType)) {
        structureType = StructureComposite;
        return members.Integer(ElementKeys::CompositeIndex, compositeIndex);
    }
    GS::UniString name;
    // Read into a local, so structureType changes only after the text has matched one of the two
    // names.
    if (StatusCode status = members.Text(ElementKeys::StructureType, name))
        return status;
    if (name.IsEqual(ElementKeys::BuildingMaterial, GS::CaseInsensitive)) {
        structureType = StructureBuildingMaterial;
        return members.Integer(ElementKeys::BuildingMaterialIndex, buildingMaterialIndex);
    }
    if (name.IsEqual(ElementKeys::Composite, GS::CaseInsensitive)) {
        structureType = StructureComposite;
        return members.Integer(ElementKeys::CompositeIndex, compositeIndex);
    }
    // This is where "Unknown" ends up, the text that WriteStructure writes for other structures:
    // refused when members are required, otherwise accepted without effect.
    return members.Required() ? members.Refuse(ElementKeys::StructureType) : StatusOk;
}

bool IsKnownStructureType(const Json::Value& member) {
    // Tested first because asCString may only be called on a string value.
    if (!member.isString())
        return false;
    const GS::UniString name(member.asCString(), CC_UTF8);
    return name.IsEqual(ElementKeys::BuildingMaterial, GS::CaseInsensitive) ||
           name.IsEqual(ElementKeys::Composite, GS::CaseInsensitive);
}

Json::Value SurfaceToJson(const API_OverriddenAttribute& surface) {
    // ReadSurface turns this -1 back into a surface without override.
    return surface.overridden ? Json::Value(static_cast<Int32>(surface.attributeIndex)) : Json::Value(-1);
}

void ReadSurface(const Json::Value& placement, const char* key, API_OverriddenAttribute& surface) {
    const Json::Value& member = placement[key];
    // Stays -1 for a missing member, a text or a real number such as 3.0. An integer -1 masks to
    // 0xFFFF and is again -1 as Int16, while 65541 keeps its low bits and becomes 5.
    Int16 index = -1;
    // Only JSON integers count; the low 16 bits are the index, as the host's were.
    if (member.type() == Json::intValue)
        index = static_cast<Int16>(static_cast<UInt16>(static_cast<UInt64>(member.asLargestInt()) & 0xFFFF));
    else if (member.type() == Json::uintValue)
        index = static_cast<Int16>(static_cast<UInt16>(member.asLargestUInt() & 0xFFFF));
    surface.attributeIndex = index;
    // The flag is only raised here, never lowered, so a record that starts without an override
    // stays that way when the index is negative.
    if (index >= 0)
        surface.overridden = true;
}

} // namespace Bim
