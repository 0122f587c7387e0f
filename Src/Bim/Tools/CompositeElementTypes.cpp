/*
 * Ties four element types to their JSON words and to the places in the host's records where
 * structure kind and composite index sit. The words come from one table searched in both
 * directions, while field access and change masks each use a switch over the same types. A fifth
 * type therefore needs an entry in the table and a case in both switches.
 */
#include "Bim/Tools/CompositeElementTypes.hpp"

namespace {

const struct {
    API_ElemTypeID type;
    const char* word;
} CompositeTypes[] = {
    {API_WallID, "wall"},
    {API_SlabID, "slab"},
    {API_RoofID, "roof"},
    {API_ShellID, "shell"},
};

} // namespace

const char* CompositeTypeWord(API_ElemTypeID type) {
    for (const auto& entry : CompositeTypes) {
        if (entry.type == type)
            return entry.word;
    }
    return nullptr;
}

// The comparison is exact, so "Wall" is not found; `type` keeps its old value when the result is
// false.
bool CompositeTypeOfWord(const std::string& word, API_ElemTypeID& type) {
    for (const auto& entry : CompositeTypes) {
        if (word == entry.word) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// The pointers lead into `element` itself: writing through them changes that record, and they are
// valid only as long as it lives. The type ID in the header must be filled in beforehand, as it
// selects the member to point at.
CompositeFields CompositeFieldsOf(API_Element& element) {
    CompositeFields fields;
    switch (element.header.typeID) {
    case API_WallID:
        fields.structure = &element.wall.modelElemStructureType;
        fields.composite = &element.wall.composite;
        break;
    case API_SlabID:
        fields.structure = &element.slab.modelElemStructureType;
        fields.composite = &element.slab.composite;
        break;
    case API_RoofID:
        fields.structure = &element.roof.shellBase.modelElemStructureType;
        fields.composite = &element.roof.shellBase.composite;
        break;
    case API_ShellID:
        fields.structure = &element.shell.shellBase.modelElemStructureType;
        fields.composite = &element.shell.shellBase.composite;
        break;
    default:
        break;
    }
    return fields;
}

// Bits are only added, so the caller clears the mask first. Without `structure` the structure kind
// stays unmarked.
bool MarkCompositeFields(API_Element& mask, API_ElemTypeID type, bool structure) {
    switch (type) {
    case API_WallID:
        ACAPI_ELEMENT_MASK_SET(mask, API_WallType, composite);
        if (structure)
            ACAPI_ELEMENT_MASK_SET(mask, API_WallType, modelElemStructureType);
        return true;
    case API_SlabID:
        ACAPI_ELEMENT_MASK_SET(mask, API_SlabType, composite);
        if (structure)
            ACAPI_ELEMENT_MASK_SET(mask, API_SlabType, modelElemStructureType);
        return true;
    case API_RoofID:
        ACAPI_ELEMENT_MASK_SET(mask, API_RoofType, shellBase.composite);
        if (structure)
            ACAPI_ELEMENT_MASK_SET(mask, API_RoofType, shellBase.modelElemStructureType);
        return true;
    case API_ShellID:
        ACAPI_ELEMENT_MASK_SET(mask, API_ShellType, shellBase.composite);
        if (structure)
            ACAPI_ELEMENT_MASK_SET(mask, API_ShellType, shellBase.modelElemStructureType);
        return true;
    default:
        return false;
    }
}
