// The protocol that every element kind follows, written once over the kind's
// rows (see MemberRows.hpp): the JSON of the base, the library part of
// openings and objects, the placementInfo gate, level and layer, then the
// kind's members; the copy from the host record; the new host record and the
// change record. What only one kind has is a named step of that kind.
#ifndef BIMELEMENTKIND_HPP
#define BIMELEMENTKIND_HPP

#include "Bim/Elements/BimElement.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/HostReadDepth.hpp"
#include "Bim/Elements/HostRecords.hpp"
#include "Bim/Elements/LibPartLookupCache.hpp"
#include "Bim/Elements/MemberReader.hpp"
#include "Bim/Elements/MemberRows.hpp"
#include "Bim/Values/BimGdlParam.hpp"
#include "Json/JsonReaders.hpp"

namespace Bim {

// What the protocol knows of a kind besides its rows.
template <class R> struct KindTraits {
    UInt32 id;
    // As the log names the kind.
    const char* name;
    // The kind's member of API_Element.
    R API_Element::*record;
    // Its host types; the first one for a new element of another type.
    API_ElemTypeID types[2];
    bool libraryPart;
    // An outline with arcs (then Kind::Outline is its host polygon).
    bool outline;
};

// Kind supplies Traits and Rows, and hides the named steps below that it has.
// Data is its record.
template <class Kind, class Data> class BimElementKind : public BimElement {
public:
    BimElementKind() : BimElement(Kind::Traits.id) {}
    // From a host element; the cache, when given, spares repeated host
    // questions about one library part.
    explicit BimElementKind(const API_Element& element, LibPartLookupCache* cache = nullptr)
        : BimElement(element.header) {
        CopyFromHost(element, cache);
    }
    void SetFromApi(const API_Element& element, LibPartLookupCache* cache = nullptr) {
        SetHead(element.header);
        CopyFromHost(element, cache);
    }
    // The members of the host element whose head was set, to the given depth.
    void CopyFromHost(const API_Element& element, LibPartLookupCache* cache,
                      HostReadDepth depth = HostReadDepth::Whole);

    StatusCode FromJson(const Json::Value& object, bool required);
    // The type name as BimElement::ToJson takes it.
    void ToJson(Json::Value& object, const char* typeName = nullptr) const;

    static bool TakesType(API_ElemTypeID typeId);
    static API_ElemTypeID NewTypeId(const API_Elem_Head& head) {
        return TakesType(head.typeID) ? head.typeID : Kind::Traits.types[0];
    }

    // The new element's record: the outline's memo, the kind's own settings,
    // the rows, then the tool's defaults for the fields kept.
    GSErrCode FillNewRecord(NewRecord& fill, MemoHolder* memo, const NewPart& part) const;
    // This element's change into the incoming one: the rows, then the kind's own members.
    void ChangeMembers(const MemberChange& members, const Kind& incoming) const;
    // The outline's memo when it changed.
    GSErrCode ChangeOutline(const MemberChange& members, const Kind& incoming, MemoHolder& memo,
                            UInt64& memoMask) const;

    Data& GetKindData() { return data; }
    const Data& GetKindData() const { return data; }

    // The named steps, as the kinds without one have them.
    static StatusCode ReadOwnMembers(const MemberReader&, Data&) { return StatusOk; }
    static void WriteOwnMembers(const Data&, Json::Value&) {}
    template <class R> static bool IsExchanged(const R&) { return true; }
    // Whether the element can be exchanged after its rows were copied.
    static bool CopyOwnFromHost(const API_Element&, Data&, LibPartLookupCache*, HostReadDepth) {
        return true;
    }
    template <class R> static void FillOwnNewRecord(const Data&, R&, const NewPart&) {}
    template <class R> static void ChangeOwn(const MemberChange&, const Data&, const Data&, R&, R&) {}

protected:
    GSErrCode TakeDefaults(NewRecord& fill) const;

    Data data;
};

// The kind's placementInfo members of a record.
template <class Kind, class Data> void WritePlacement(const Data& data, Json::Value& placement) {
    placement = Json::Value(Json::objectValue);
    Row::Write(Kind::Rows, data, placement);
    Kind::WriteOwnMembers(data, placement);
}

template <class Kind, class Data>
StatusCode BimElementKind<Kind, Data>::FromJson(const Json::Value& object, bool required) {
    // The set an element stands in chooses its reader; its "type" only sets kind and head.
    if (BimElement::FromJson(object) != StatusOk || kind == KindNone)
        return StatusJsonFormatError;
    if constexpr (Kind::Traits.libraryPart) {
        if (StatusCode status = data.libraryPart.FromJson(object, required, bimId))
            return status;
    }
    const Json::Value& placement = object[ElementKeys::PlacementInfo];
    if (!required && placement.isNull())
        return StatusOk;
    if (!placement.isObject()) {
        ReportMalformedObject(ElementKeys::PlacementInfo);
        return MemberReader(object, required, bimId).Refuse(ElementKeys::PlacementInfo);
    }
    const MemberReader members(placement, required, bimId);
    if (StatusCode status = members.Short(ElementKeys::LevelId, head.floorInd))
        return status;
    // The JSON layer is 16-bit in every build.
    Int16 layer = static_cast<Int16>(head.layer);
    if (StatusCode status = members.Layer(layer))
        return status;
    if (layer != static_cast<Int16>(head.layer))
        head.layer = layer;
    if (StatusCode status = Row::Read(Kind::Rows, members, data))
        return status;
    return Kind::ReadOwnMembers(members, data);
}

template <class Kind, class Data>
void BimElementKind<Kind, Data>::ToJson(Json::Value& object, const char* typeName) const {
    BimElement::ToJson(object, typeName);
    Json::Value placement;
    WritePlacement<Kind>(data, placement);
    placement[ElementKeys::LevelId] = static_cast<Int32>(head.floorInd);
    placement[ElementKeys::LayerIndex] = static_cast<Int32>(static_cast<Int16>(head.layer));
    object[ElementKeys::PlacementInfo] = std::move(placement);
    if constexpr (Kind::Traits.libraryPart) {
        Json::Value objectInfo;
        data.libraryPart.ToJson(objectInfo);
        objectInfo[ElementKeys::AttributeList] = GdlParamsToJson(data.libraryPart.parameters);
        object[ElementKeys::ObjectInfo] = std::move(objectInfo);
    }
}

template <class Kind, class Data> bool BimElementKind<Kind, Data>::TakesType(API_ElemTypeID typeId) {
    for (API_ElemTypeID taken : Kind::Traits.types) {
        if (taken == typeId)
            return true;
    }
    return false;
}

template <class Kind, class Data>
void BimElementKind<Kind, Data>::CopyFromHost(const API_Element& element, LibPartLookupCache* cache,
                                              HostReadDepth depth) {
    const auto& record = element.*Kind::Traits.record;
    if (!Kind::IsExchanged(record))
        return;
    Row::ForEach(Kind::Rows, [&](const auto& row, UInt32) { row.FromHost(record, data); });
    bool read = Kind::CopyOwnFromHost(element, data, cache, depth);
    // The subtype check has read the parent's id: a binding keeps no text.
    if constexpr (Kind::Traits.libraryPart) {
        if (depth == HostReadDepth::Binding)
            data.libraryPart.parentUnID = GS::UniString();
    }
    if constexpr (Kind::Traits.outline) {
        const API_Guid& guid = element.header.guid;
        read = (depth == HostReadDepth::Whole
                    ? PolygonListFromMemo(guid, Kind::Outline.Of(record), data.polygonList)
                    : CheckPolygonMemo(guid)) == NoError;
    }
    if (read)
        linked = true;
}

template <class Kind, class Data>
GSErrCode BimElementKind<Kind, Data>::FillNewRecord(NewRecord& fill, MemoHolder* memo,
                                                    const NewPart& part) const {
    auto& record = fill.record.*Kind::Traits.record;
    if constexpr (Kind::Traits.outline) {
        API_Polygon& poly = Kind::Outline.Of(record);
        if (GSErrCode err =
                MemoFromPolygonList(data.polygonList, poly.nCoords, poly.nArcs, poly.nSubPolys, memo->Get()))
            return err;
    }
    Kind::FillOwnNewRecord(data, record, part);
    Row::ForEach(Kind::Rows, [&](const auto& row, UInt32 bit) { row.ToNew(data, record, fill, bit); });
    return TakeDefaults(fill);
}

template <class Kind, class Data> GSErrCode BimElementKind<Kind, Data>::TakeDefaults(NewRecord& fill) const {
    if (!fill.KeepsAny())
        return NoError;
    API_Element defaults;
    if (GSErrCode err = fill.ReadDefaults(defaults))
        return err;
    if (fill.KeepsLayer())
        CopyDefault(fill.record.header.layer, defaults.header.layer);
    auto& record = fill.record.*Kind::Traits.record;
    const auto& kept = defaults.*Kind::Traits.record;
    Row::ForRoles<Row::Role::Structure, Row::Role::Face, Row::Role::Edge>(
        Kind::Rows, [&](const auto& row, UInt32 bit) {
            if (fill.Keeps(bit))
                row.KeepDefault(data, record, kept);
        });
    return NoError;
}

template <class Kind, class Data>
void BimElementKind<Kind, Data>::ChangeMembers(const MemberChange& members, const Kind& incoming) const {
    auto& record = members.change.record.*Kind::Traits.record;
    auto& mask = members.change.mask.*Kind::Traits.record;
    const Data& to = incoming.GetKindData();
    auto change = [&](const auto& row, UInt32) { row.ToChange(members, data, to, record, mask); };
    Row::ForRoles<Row::Role::Value>(Kind::Rows, change);
    Row::ForRoles<Row::Role::Edge>(Kind::Rows, change);
    Row::ForRoles<Row::Role::Face>(Kind::Rows, change);
    Row::ForRoles<Row::Role::Structure>(Kind::Rows, change);
    Kind::ChangeOwn(members, data, to, record, mask);
}

template <class Kind, class Data>
GSErrCode BimElementKind<Kind, Data>::ChangeOutline(const MemberChange& members, const Kind& incoming,
                                                    MemoHolder& memo, UInt64& memoMask) const {
    return Bim::ChangeOutline(members.sent, data.polygonList, incoming.GetKindData().polygonList,
                              Kind::Outline.Of(members.change.record.*Kind::Traits.record),
                              Kind::Outline.Of(members.change.mask.*Kind::Traits.record), memo, memoMask);
}

} // namespace Bim

#endif
