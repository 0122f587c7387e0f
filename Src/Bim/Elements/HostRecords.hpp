// The host records an import writes: a new element's record, whose attribute
// fields the document did not bring keep the tool's defaults, and an existing
// element's change record with its mask. The rows of a kind fill them.
#ifndef HOSTRECORDS_HPP
#define HOSTRECORDS_HPP

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Elements/BimElement.hpp"
#include "Bim/Elements/BimStructure.hpp"
#include "Bim/Values/BimPolygon.hpp"
#include "Core/MemoHolder.hpp"

#include "APIdefs_Elements.h"

#include <cstring>

namespace Bim {

// Marks a field of a change mask: every byte of it set.
template <class T> void Mark(T& maskField) {
    std::memset(&maskField, 0xFF, sizeof(T));
}

// The placement members an update sent with a value, and whether it sent meta information.
class SentMembers {
public:
    explicit SentMembers(const BimElement& element);
    SentMembers(const SentMembers&) = delete;
    SentMembers& operator=(const SentMembers&) = delete;
    bool Has(const char* key) const { return placement->isMember(key) && !(*placement)[key].isNull(); }
    const Json::Value& Get(const char* key) const { return (*placement)[key]; }
    bool SendsMetaInfo() const { return !metaInfo->isNull(); }

private:
    const Json::Value empty{Json::objectValue};
    const Json::Value* placement = &empty;
    const Json::Value* metaInfo = &Json::Value::nullSingleton();
};

// The host record of the existing element with a cleared change mask; each
// applied member marks its field and counts.
struct HostChange {
    API_Element record;
    API_Element mask;
    UInt32 count = 0;

    HostChange() {
        std::memset(&record, 0, sizeof(record));
        std::memset(&mask, 0, sizeof(mask));
    }
    template <class T> void Apply(T& field, T& maskField, const T& value) {
        field = value;
        Mark(maskField);
        ++count;
    }
};

// What the rows of one element's update need besides the two elements.
struct MemberChange {
    const SentMembers& sent;
    const AttributeHandler& handler;
    // The incoming element: its id names it in the log.
    const BimElement& element;
    HostChange& change;
};

// The three structure fields of a host record.
struct StructureFields {
    API_ModelElemStructureType& type;
    API_AttributeIndex& buildingMaterial;
    API_AttributeIndex& composite;
};

// Level and layer, when sent and different.
void ChangeHead(const MemberChange& members, const BimElement& existing, const BimElement& incoming);
// The incoming override when flag or translated index differ.
void ChangeSurface(const MemberChange& members, const char* key, const API_OverriddenAttribute& current,
                   const API_OverriddenAttribute& incoming, API_OverriddenAttribute& field,
                   API_OverriddenAttribute& maskField);
// Structure kind and its index.
void ChangeStructure(const MemberChange& members, const BimStructureMembers& current,
                     const BimStructureMembers& incoming, const StructureFields& fields,
                     const StructureFields& maskFields);
// The outline's memo when a vertex moved or the contours changed shape; the
// memo mask stays 0 otherwise.
GSErrCode ChangeOutline(const SentMembers& sent, const BimPolygonList& current,
                        const BimPolygonList& incoming, API_Polygon& poly, API_Polygon& polyMask,
                        MemoHolder& memo, UInt64& memoMask);

// The library part a new opening or object places, as the host gave its parameters.
struct NewPart {
    Int32 libInd = 0;
    double a = 0.0;
    double b = 0.0;
    Int32 paramCount = 0;
};

// The record of a new element, cleared and then filled from the document. An
// attribute index that the document's attributes did not bring names nothing
// in this project: its field takes the tool's default instead (the kind's rows
// copy the kept fields, which are marked by row).
class NewRecord {
public:
    NewRecord(const BimElement& element, API_ElemTypeID typeId, const AttributeHandler& handler);
    NewRecord(const NewRecord&) = delete;
    NewRecord& operator=(const NewRecord&) = delete;

    void Structure(const BimStructureMembers& members, const StructureFields& fields, UInt32 row);
    void Surface(const API_OverriddenAttribute& incoming, API_OverriddenAttribute& field, const char* member,
                 UInt32 row);

    bool KeepsAny() const { return keptLayer || keptRows != 0; }
    bool KeepsLayer() const { return keptLayer; }
    bool Keeps(UInt32 row) const { return (keptRows & row) != 0; }
    // The tool's defaults, for the kept fields.
    GSErrCode ReadDefaults(API_Element& defaults) const;

    API_Element record;

private:
    void Keep(const char* member, UInt32 row);

    const BimElement& element;
    const AttributeHandler& handler;
    UInt32 keptRows = 0;
    bool keptLayer = false;
};

// A kept field from the tool's defaults, byte for byte.
template <class T> void CopyDefault(T& field, const T& fromDefaults) {
    std::memcpy(&field, &fromDefaults, sizeof(T));
}

} // namespace Bim

#endif
