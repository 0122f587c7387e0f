/*
 * Fills host element records from a document's element, along two paths. For an update,
 * SentMembers tells which placement members came with a value, and the Change functions write just
 * the differences into the record and mark them in the mask. For a new element, NewRecord starts
 * from a cleared record and notes by row which fields are to keep the tool's default. Both paths
 * ask IsBrought before they take over a layer, a structure index or an active surface override,
 * then translate the document's index through the AttributeHandler; an index that was not brought
 * is logged and its field left unset.
 */
#include "Bim/Elements/HostRecords.hpp"
#include "Bim/Elements/ElementComparisons.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Values/SameRows.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"

namespace Bim {

namespace Keys = ElementKeys;

namespace {

// The memo parts of a changed slab or roof outline.
constexpr UInt64 PolygonChangeMemoMask = 0x100000009ULL;

// JSON carries no arcs, so an outline sent back unchanged differs from a
// curved one only there: it is rewritten only when a vertex moved or the
// contours changed shape.
bool SameVertices(const BimPolygonList& current, const BimPolygonList& incoming) {
    return current.GetSize() == incoming.GetSize() &&
           IsSameRows(current, incoming, [](const BimPolySegment& a, const BimPolySegment& b) {
               return CoordsEqual({a.x, a.y}, {b.x, b.y});
           });
}

// The index of a changed structure, when it differs from the current one.
void ChangeIndex(const MemberChange& members, Int32 current, API_AttributeIndex index,
                 API_AttributeIndex& field, API_AttributeIndex& maskField) {
    // The current index is already the project's own, so the other one has to be translated before
    // it gets here; comparing the document's raw index would report changes that are none.
    if (current != static_cast<Int32>(index))
        members.change.Apply(field, maskField, index);
}

} // namespace

// Both pointers lead into the element's own JSON, so the element must outlive this object. Without
// a placement object the pointer stays on the empty member and Has answers false for every key; a
// missing meta information key yields JsonCpp's null value, which SendsMetaInfo reads as not sent.
SentMembers::SentMembers(const BimElement& element) {
    const Json::Value& json = element.GetJson();
    if (json.isObject() && json[Keys::PlacementInfo].isObject())
        placement = &json[Keys::PlacementInfo];
    if (json.isObject())
        metaInfo = &json[Keys::MetaInfo];
}

void ChangeHead(const MemberChange& members, const BimElement& existing, const BimElement& incoming) {
    HostChange& change = members.change;
    if (members.sent.Has(Keys::LevelId) && existing.GetHead().floorInd != incoming.GetHead().floorInd)
        change.Apply(change.record.header.floorInd, change.mask.header.floorInd, incoming.GetHead().floorInd);
    if (!members.sent.Has(Keys::LayerIndex))
        return;
    const Int16 sentLayer = static_cast<Int16>(incoming.GetHead().layer);
    // The layer is settled last, so returning here keeps a level change applied above.
    if (!IsBrought(members.handler, AttributeKind::Layer, sentLayer)) {
        LogNotBrought(Keys::LayerIndex, incoming, false);
        return;
    }
    const API_AttributeIndex layer = members.handler.GetLayerIndex(sentLayer);
    if (existing.GetHead().layer != layer)
        change.Apply(change.record.header.layer, change.mask.header.layer, layer);
}

void ChangeSurface(const MemberChange& members, const char* key, const API_OverriddenAttribute& current,
                   const API_OverriddenAttribute& incoming, API_OverriddenAttribute& field,
                   API_OverriddenAttribute& maskField) {
    if (!members.sent.Has(key))
        return;
    const AttributeHandler& handler = members.handler;
    // The index counts only while the override is on. Switching an override off therefore passes
    // even when its index was not brought.
    if (incoming.overridden &&
        !IsBrought(handler, AttributeKind::Surface, static_cast<int>(incoming.attributeIndex))) {
        LogNotBrought(key, members.element, false);
        return;
    }
    if (SameSurfaceRef(current, incoming, handler))
        return;
    field.overridden = incoming.overridden;
    field.attributeIndex = handler.GetSurfaceIndex(static_cast<int>(incoming.attributeIndex));
    // Flag and index form one field of the mask, so the pair is marked whole and counts as one
    // change.
    Mark(maskField);
    ++members.change.count;
}

void ChangeStructure(const MemberChange& members, const BimStructureMembers& current,
                     const BimStructureMembers& incoming, const StructureFields& fields,
                     const StructureFields& maskFields) {
    const SentMembers& sent = members.sent;
    const AttributeHandler& handler = members.handler;
    // A text outside the table ("Unknown") is no structure: the element keeps its own.
    if (!sent.Has(Keys::StructureType) || !IsKnownStructureType(sent.Get(Keys::StructureType)))
        return;
    // A structure whose attribute the document did not bring stays as it is, kind and index.
    const bool material = incoming.structureType == StructureBuildingMaterial;
    const char* indexKey = material ? Keys::BuildingMaterialIndex.c_str() : Keys::CompositeIndex.c_str();
    // This check has to precede the write of the kind. If a wall of building material were sent as
    // composite 12 and 12 was not brought, writing the kind first would leave it a composite with
    // whatever composite index the record held.
    if (sent.Has(indexKey) &&
        !IsBrought(handler, material ? AttributeKind::BuildingMaterial : AttributeKind::Composite,
                   material ? incoming.buildingMaterialIndex : incoming.compositeIndex)) {
        LogNotBrought(indexKey, members.element, false);
        return;
    }
    // Kind and index are applied separately: going from a building material to a composite with
    // another index raises the count by two, a new index alone by one. If the index was not sent,
    // just the kind changes.
    if (current.structureType != incoming.structureType)
        members.change.Apply(fields.type, maskFields.type,
                             static_cast<API_ModelElemStructureType>(incoming.structureType));
    if (incoming.structureType == StructureBuildingMaterial && sent.Has(Keys::BuildingMaterialIndex))
        ChangeIndex(members, current.buildingMaterialIndex,
                    handler.GetBuildingMaterialIndex(incoming.buildingMaterialIndex), fields.buildingMaterial,
                    maskFields.buildingMaterial);
    if (incoming.structureType == StructureComposite && sent.Has(Keys::CompositeIndex))
        ChangeIndex(members, current.compositeIndex, handler.GetCompositeIndex(incoming.compositeIndex),
                    fields.composite, maskFields.composite);
}

// The change count is not raised here and an unchanged outline also returns NoError, so the memo
// mask is what tells a caller that the outline must be written.
GSErrCode ChangeOutline(const SentMembers& sent, const BimPolygonList& current,
                        const BimPolygonList& incoming, API_Polygon& poly, API_Polygon& polyMask,
                        MemoHolder& memo, UInt64& memoMask) {
    if (!sent.Has(Keys::PolygonList) || SameVertices(current, incoming))
        return NoError;
    if (GSErrCode err = MemoFromPolygonList(incoming, poly.nCoords, poly.nArcs, poly.nSubPolys, memo.Get()))
        return err;
    // Set only once the memo is built: after a failure both masks are as the caller passed them.
    memoMask = PolygonChangeMemoMask;
    Mark(polyMask);
    return NoError;
}

NewRecord::NewRecord(const BimElement& element, API_ElemTypeID typeId, const AttributeHandler& handler)
    : element(element), handler(handler) {
    // Clearing comes first because the Structure and Surface methods fill in single fields, and
    // whatever they skip must read as zero.
    std::memset(&record, 0, sizeof(record));
    record.header.typeID = typeId;
    record.header.floorInd = element.GetHead().floorInd;
    const Int16 layer = static_cast<Int16>(element.GetHead().layer);
    if (IsBrought(handler, AttributeKind::Layer, layer)) {
        record.header.layer = handler.GetLayerIndex(layer);
    } else {
        LogNotBrought(Keys::LayerIndex, element, true);
        keptLayer = true;
    }
}

// Rows are bits, so each kept field group needs a bit of its own. Keeping rows 1 and 4 gives 5:
// Keeps(4) is then true and Keeps(2) false.
void NewRecord::Keep(const char* member, UInt32 row) {
    LogNotBrought(member, element, true);
    keptRows |= row;
}

void NewRecord::Structure(const BimStructureMembers& members, const StructureFields& fields, UInt32 row) {
    // The kind is written even when its index is kept. The row then tells the caller to copy from
    // the defaults, and until that is done the index is still the cleared zero.
    fields.type = static_cast<API_ModelElemStructureType>(members.structureType);
    if (members.structureType == StructureBuildingMaterial) {
        if (IsBrought(handler, AttributeKind::BuildingMaterial, members.buildingMaterialIndex))
            fields.buildingMaterial = handler.GetBuildingMaterialIndex(members.buildingMaterialIndex);
        else
            Keep(Keys::BuildingMaterialIndex, row);
    } else if (members.structureType == StructureComposite) {
        if (IsBrought(handler, AttributeKind::Composite, members.compositeIndex))
            fields.composite = handler.GetCompositeIndex(members.compositeIndex);
        else
            Keep(Keys::CompositeIndex, row);
    }
}

void NewRecord::Surface(const API_OverriddenAttribute& incoming, API_OverriddenAttribute& field,
                        const char* member, UInt32 row) {
    // Cleared up front, so an override that is off or not brought leaves the flag false. Only the
    // second case marks the row, which separates "no override" from "use the tool's default".
    field = {};
    if (!incoming.overridden)
        return;
    const int index = static_cast<int>(incoming.attributeIndex);
    if (!IsBrought(handler, AttributeKind::Surface, index)) {
        Keep(member, row);
        return;
    }
    field.overridden = true;
    field.attributeIndex = handler.GetSurfaceIndex(index);
}

GSErrCode NewRecord::ReadDefaults(API_Element& defaults) const {
    std::memset(&defaults, 0, sizeof(defaults));
    // The host picks the tool by this type, so it must be set after the clearing and before the
    // call. No memo is asked for, hence there is none to dispose of.
    defaults.header.typeID = record.header.typeID;
    if (GSErrCode err = ACAPI_Element_GetDefaults(&defaults, nullptr)) {
        Log("Error: ACAPI_Element_GetDefaults: #%s", ApiErrorName(err));
        return err;
    }
    return NoError;
}

} // namespace Bim
