// The element types whose structure can be a composite (walls, slabs, roofs,
// shells), their JSON words, and where each keeps its structure.
#ifndef COMPOSITEELEMENTTYPES_HPP
#define COMPOSITEELEMENTTYPES_HPP

#include "ACAPinc.h"

#include <string>

// The JSON word of the type; nullptr for a type without composites.
const char* CompositeTypeWord(API_ElemTypeID type);
// False for a word that names none of the four types.
bool CompositeTypeOfWord(const std::string& word, API_ElemTypeID& type);

// The structure kind and composite index of a record of one of the four
// types (roofs and shells keep them in their shell base); null pointers for
// any other type.
struct CompositeFields {
    API_ModelElemStructureType* structure = nullptr;
    API_AttributeIndex* composite = nullptr;

    bool IsComposite() const { return structure != nullptr && *structure == API_CompositeStructure; }
};
CompositeFields CompositeFieldsOf(API_Element& element);

// Marks the composite index (and, with `structure`, the structure kind) of
// the type in a change mask; false for a type without composites.
bool MarkCompositeFields(API_Element& mask, API_ElemTypeID type, bool structure);

#endif
