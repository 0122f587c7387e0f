// An element kind's members, one row each: the JSON key, its reader, the
// model field, the host field and the comparison that decides a change. A kind
// lists its rows once (its Rows table, beside its data record); reading and
// writing JSON, the copy from the host record, the new host record and the
// change record with its mask are written once, here and in BimElementKind.
//
// A new wall member is one row in BimElementWall::Rows (and its key in
// ElementKeys.hpp). Say the document gained a wall's "slant", in degrees, kept
// in BimWallData::slant and in the host's API_WallType::slantAlpha:
//     Row::Angle(ElementKeys::Slant, &BimWallData::slant, &API_WallType::slantAlpha),
// Its reader, unit and comparison come with Row::Angle; Row::Length,
// Row::Extent (never negative), Row::Flag, Row::Line, Row::Choice,
// Row::Surface and Row::Structure are the others. Host fields inside a part of
// the record are named by the part and the field: Host(&API_RoofType::planeRoof,
// &API_PlaneRoofData::angle).
//
// The passes keep the order of the log's lines: JSON is read in the rows'
// order but the surfaces last, the edge surface after the faces; a new record
// is filled in the rows' order; a change takes the values first, then the edge
// surface, the faces and the structure.
#ifndef MEMBERROWS_HPP
#define MEMBERROWS_HPP

#include "Bim/Elements/BimStructure.hpp"
#include "Bim/Elements/ElementComparisons.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/HostRecords.hpp"
#include "Bim/Elements/MemberReader.hpp"
#include "Bim/Values/BimPolygon.hpp"
#include "Core/Units.hpp"

#include <json/json.h>

#include <tuple>
#include <type_traits>
#include <utility>

namespace Bim {

// The name of a choice's value, "Unknown" beyond the table.
Json::Value ChoiceToJson(UInt32 value, const char* const* names, UInt32 count);
// The value of a name of the table, in any letter case; false leaves it.
bool ChoiceFromText(const GS::UniString& text, const char* const* names, UInt32 count, UInt32& value);
// A text of the table.
bool IsKnownChoice(const Json::Value& member, const char* const* names, UInt32 count);

namespace Row {

// Which pass order a row takes (see above).
enum class Role { Value, Structure, Face, Edge };

// A field of the host record, or of a part of it.
template <class R, class T> struct Field {
    using Type = T;
    T R::*member;
    T& Of(R& record) const { return record.*member; }
    const T& Of(const R& record) const { return record.*member; }
};
template <class R, class P, class T> struct PartField {
    using Type = T;
    P R::*part;
    T P::*member;
    T& Of(R& record) const { return (record.*part).*member; }
    const T& Of(const R& record) const { return (record.*part).*member; }
};
template <class R, class T> constexpr Field<R, T> Host(T R::*member) {
    return {member};
}
template <class R, class P, class T> constexpr PartField<R, P, T> Host(P R::*part, T P::*member) {
    return {part, member};
}
template <class R, class T> constexpr Field<R, T> AsField(T R::*member) {
    return {member};
}
template <class F> constexpr F AsField(F field) {
    return field;
}
// A member whose host side is a named step of its kind.
struct NoHost {};

using NumberReader = StatusCode (MemberReader::*)(const char*, double&) const;

// A length or an angle: host units times unit in JSON; changed beyond 1e-5.
template <class D, class F> struct NumberRow {
    static constexpr Role role = Role::Value;
    const Json::StaticString* key;
    NumberReader read;
    double D::*member;
    F host;
    double unit;

    StatusCode Read(const MemberReader& members, D& data) const {
        return (members.*read)(*key, data.*member);
    }
    void Write(const D& data, Json::Value& placement) const { placement[*key] = data.*member * unit; }
    template <class R> void FromHost(const R& record, D& data) const {
        if constexpr (!std::is_same<F, NoHost>::value)
            data.*member = host.Of(record);
    }
    template <class R> void ToNew(const D& data, R& record, NewRecord&, UInt32) const {
        if constexpr (!std::is_same<F, NoHost>::value)
            host.Of(record) = data.*member;
    }
    template <class R>
    void ToChange(const MemberChange& c, const D& now, const D& to, R& record, R& mask) const {
        if constexpr (!std::is_same<F, NoHost>::value) {
            if (c.sent.Has(*key) && Differs(now.*member, to.*member))
                c.change.Apply(host.Of(record), host.Of(mask), to.*member);
        }
    }
};

// A flag; changed when it differs.
template <class D, class F> struct FlagRow {
    static constexpr Role role = Role::Value;
    const Json::StaticString* key;
    bool D::*member;
    F host;

    StatusCode Read(const MemberReader& members, D& data) const { return members.Bool(*key, data.*member); }
    void Write(const D& data, Json::Value& placement) const { placement[*key] = data.*member; }
    template <class R> void FromHost(const R& record, D& data) const { data.*member = host.Of(record); }
    template <class R> void ToNew(const D& data, R& record, NewRecord&, UInt32) const {
        host.Of(record) = data.*member;
    }
    template <class R>
    void ToChange(const MemberChange& c, const D& now, const D& to, R& record, R& mask) const {
        if (c.sent.Has(*key) && now.*member != to.*member)
            c.change.Apply(host.Of(record), host.Of(mask), to.*member);
    }
};

// How a line's change is decided: each end a point of its own, or the line as one.
enum class Ends { EachPoint, Together };

// Two points in two host fields; a point changes beyond 1e-6 in x or y.
template <class D, class F> struct LineRow {
    static constexpr Role role = Role::Value;
    const Json::StaticString* key;
    API_Coord (D::*member)[2];
    F begin;
    F end;
    Ends ends;

    StatusCode Read(const MemberReader& members, D& data) const { return members.Line(*key, data.*member); }
    void Write(const D& data, Json::Value& placement) const {
        Json::Value line(Json::arrayValue);
        line.append(Coord2ToJson((data.*member)[0]));
        line.append(Coord2ToJson((data.*member)[1]));
        placement[*key] = std::move(line);
    }
    template <class R> void FromHost(const R& record, D& data) const {
        (data.*member)[0] = begin.Of(record);
        (data.*member)[1] = end.Of(record);
    }
    template <class R> void ToNew(const D& data, R& record, NewRecord&, UInt32) const {
        begin.Of(record) = (data.*member)[0];
        end.Of(record) = (data.*member)[1];
    }
    template <class R>
    void ToChange(const MemberChange& c, const D& now, const D& to, R& record, R& mask) const {
        if (!c.sent.Has(*key))
            return;
        const bool beginMoved = !CoordsEqual((now.*member)[0], (to.*member)[0]);
        const bool endMoved = !CoordsEqual((now.*member)[1], (to.*member)[1]);
        if (ends == Ends::EachPoint) {
            if (beginMoved)
                c.change.Apply(begin.Of(record), begin.Of(mask), (to.*member)[0]);
            if (endMoved)
                c.change.Apply(end.Of(record), end.Of(mask), (to.*member)[1]);
        } else if (beginMoved || endMoved) {
            c.change.Apply(begin.Of(record), begin.Of(mask), (to.*member)[0]);
            end.Of(record) = (to.*member)[1];
            Mark(end.Of(mask));
        }
    }
};

// One of a table of names; a text outside it is refused when required, and
// passed over by an update.
template <class D, class F> struct ChoiceRow {
    static constexpr Role role = Role::Value;
    const Json::StaticString* key;
    const char* const* names;
    UInt32 count;
    UInt32 D::*member;
    F host;

    StatusCode Read(const MemberReader& members, D& data) const {
        GS::UniString text;
        if (StatusCode status = members.Text(*key, text))
            return status;
        if (!ChoiceFromText(text, names, count, data.*member) && members.Required())
            return members.Refuse(*key);
        return StatusOk;
    }
    void Write(const D& data, Json::Value& placement) const {
        placement[*key] = ChoiceToJson(data.*member, names, count);
    }
    template <class R> void FromHost(const R& record, D& data) const {
        data.*member = static_cast<UInt32>(host.Of(record));
    }
    template <class R> void ToNew(const D& data, R& record, NewRecord&, UInt32) const {
        host.Of(record) = static_cast<typename F::Type>(data.*member);
    }
    template <class R>
    void ToChange(const MemberChange& c, const D& now, const D& to, R& record, R& mask) const {
        if (c.sent.Has(*key) && IsKnownChoice(c.sent.Get(*key), names, count) && now.*member != to.*member)
            c.change.Apply(host.Of(record), host.Of(mask), static_cast<typename F::Type>(to.*member));
    }
};

// The structure: a building material or a composite, and its attribute index.
template <class FT, class FI> struct StructureRow {
    static constexpr Role role = Role::Structure;
    FT type;
    FI buildingMaterial;
    FI composite;

    template <class R> StructureFields Of(R& record) const {
        return {type.Of(record), buildingMaterial.Of(record), composite.Of(record)};
    }
    template <class D> StatusCode Read(const MemberReader& members, D& data) const {
        return data.ReadStructure(members);
    }
    template <class D> void Write(const D& data, Json::Value& placement) const {
        data.WriteStructure(placement);
    }
    template <class R, class D> void FromHost(const R& record, D& data) const {
        data.StructureFromApi(type.Of(record), buildingMaterial.Of(record), composite.Of(record));
    }
    template <class D, class R> void ToNew(const D& data, R& record, NewRecord& fill, UInt32 row) const {
        fill.Structure(data, Of(record), row);
    }
    template <class D, class R> void KeepDefault(const D& data, R& record, const R& defaults) const {
        if (data.structureType == StructureBuildingMaterial)
            CopyDefault(buildingMaterial.Of(record), buildingMaterial.Of(defaults));
        else
            CopyDefault(composite.Of(record), composite.Of(defaults));
    }
    template <class D, class R>
    void ToChange(const MemberChange& c, const D& now, const D& to, R& record, R& mask) const {
        ChangeStructure(c, now, to, Of(record), Of(mask));
    }
};

// An overridden surface: a face of the element, or its edge.
template <Role SurfaceRole, class D, class F> struct SurfaceRow {
    static constexpr Role role = SurfaceRole;
    const Json::StaticString* key;
    API_OverriddenAttribute D::*member;
    F host;

    StatusCode Read(const MemberReader& members, D& data) const {
        return members.Surface(*key, data.*member);
    }
    void Write(const D& data, Json::Value& placement) const { placement[*key] = SurfaceToJson(data.*member); }
    template <class R> void FromHost(const R& record, D& data) const { data.*member = host.Of(record); }
    template <class R> void ToNew(const D& data, R& record, NewRecord& fill, UInt32 row) const {
        fill.Surface(data.*member, host.Of(record), *key, row);
    }
    template <class R> void KeepDefault(const D&, R& record, const R& defaults) const {
        CopyDefault(host.Of(record), host.Of(defaults));
    }
    template <class R>
    void ToChange(const MemberChange& c, const D& now, const D& to, R& record, R& mask) const {
        ChangeSurface(c, *key, now.*member, to.*member, host.Of(record), host.Of(mask));
    }
};

// The outline's JSON; its host side (a memo with arcs) is the outline step of BimElementKind.
template <class D> struct OutlineRow {
    static constexpr Role role = Role::Value;
    BimPolygonList D::*member;

    StatusCode Read(const MemberReader& members, D& data) const { return members.Polygons(data.*member); }
    void Write(const D& data, Json::Value& placement) const {
        placement[ElementKeys::PolygonList] = PolygonsToJson(data.*member);
    }
    template <class R> void FromHost(const R&, D&) const {}
    template <class R> void ToNew(const D&, R&, NewRecord&, UInt32) const {}
    template <class R> void ToChange(const MemberChange&, const D&, const D&, R&, R&) const {}
};

// A point in space: its plan position (a point) and its height (a length).
template <class D, class FP, class FZ> struct LocationRow {
    static constexpr Role role = Role::Value;
    double D::*x;
    double D::*y;
    double D::*z;
    FP position;
    FZ level;

    StatusCode Read(const MemberReader& members, D& data) const {
        API_Coord3D location = {0.0, 0.0, 0.0};
        if (StatusCode status = members.Location(location))
            return status;
        data.*x = location.x;
        data.*y = location.y;
        data.*z = location.z;
        return StatusOk;
    }
    void Write(const D& data, Json::Value& placement) const {
        placement[ElementKeys::Location] = Coord3ToJson({data.*x, data.*y, data.*z});
    }
    template <class R> void FromHost(const R& record, D& data) const {
        data.*x = position.Of(record).x;
        data.*y = position.Of(record).y;
        data.*z = level.Of(record);
    }
    template <class R> void ToNew(const D& data, R& record, NewRecord&, UInt32) const {
        position.Of(record) = {data.*x, data.*y};
        level.Of(record) = data.*z;
    }
    template <class R>
    void ToChange(const MemberChange& c, const D& now, const D& to, R& record, R& mask) const {
        if (!c.sent.Has(ElementKeys::Location))
            return;
        if (Differs(now.*z, to.*z))
            c.change.Apply(level.Of(record), level.Of(mask), to.*z);
        const API_Coord moved = {to.*x, to.*y};
        if (!CoordsEqual({now.*x, now.*y}, moved))
            c.change.Apply(position.Of(record), position.Of(mask), moved);
    }
};

// A length the host measures from an offset of its own (a slab's level above
// its reference plane): the document carries both together, and an update
// keeps the host's offset.
template <class D, class F> struct OffsetLengthRow {
    static constexpr Role role = Role::Value;
    const Json::StaticString* key;
    double D::*member;
    double D::*offset;
    F host;
    F hostOffset;

    StatusCode Read(const MemberReader& members, D& data) const {
        data.*offset = 0.0;
        return members.Length(*key, data.*member);
    }
    void Write(const D& data, Json::Value& placement) const {
        placement[*key] = (data.*member + data.*offset) * MillimetresPerMetre;
    }
    template <class R> void FromHost(const R& record, D& data) const {
        data.*member = host.Of(record);
        data.*offset = hostOffset.Of(record);
    }
    template <class R> void ToNew(const D& data, R& record, NewRecord&, UInt32) const {
        host.Of(record) = data.*member;
    }
    template <class R>
    void ToChange(const MemberChange& c, const D& now, const D& to, R& record, R& mask) const {
        if (c.sent.Has(*key) && Differs(now.*member + now.*offset, to.*member))
            c.change.Apply(host.Of(record), host.Of(mask), to.*member - now.*offset);
    }
};

// The rows' makers, as a kind's table names them.
template <class D, class F> constexpr auto Length(const Json::StaticString& key, double D::*member, F host) {
    using H = decltype(AsField(host));
    return NumberRow<D, H>{&key, &MemberReader::Length, member, AsField(host), MillimetresPerMetre};
}
template <class D, class F> constexpr auto Extent(const Json::StaticString& key, double D::*member, F host) {
    using H = decltype(AsField(host));
    return NumberRow<D, H>{&key, &MemberReader::Extent, member, AsField(host), MillimetresPerMetre};
}
template <class D, class F> constexpr auto Angle(const Json::StaticString& key, double D::*member, F host) {
    using H = decltype(AsField(host));
    return NumberRow<D, H>{&key, &MemberReader::Angle, member, AsField(host), DegreesPerRadian};
}
template <class D, class F> constexpr auto Flag(const Json::StaticString& key, bool D::*member, F host) {
    return FlagRow<D, decltype(AsField(host))>{&key, member, AsField(host)};
}
template <class D, class F>
constexpr auto Line(const Json::StaticString& key, API_Coord (D::*member)[2], F begin, F end, Ends ends) {
    return LineRow<D, decltype(AsField(begin))>{&key, member, AsField(begin), AsField(end), ends};
}
template <class D, class F, size_t N>
constexpr auto Choice(const Json::StaticString& key, const char* const (&names)[N], UInt32 D::*member,
                      F host) {
    return ChoiceRow<D, decltype(AsField(host))>{&key, names, static_cast<UInt32>(N), member, AsField(host)};
}
template <class FT, class FI> constexpr auto Structure(FT type, FI buildingMaterial, FI composite) {
    using T = decltype(AsField(type));
    using I = decltype(AsField(buildingMaterial));
    return StructureRow<T, I>{AsField(type), AsField(buildingMaterial), AsField(composite)};
}
template <class D, class F>
constexpr auto Surface(const Json::StaticString& key, API_OverriddenAttribute D::*member, F host) {
    return SurfaceRow<Role::Face, D, decltype(AsField(host))>{&key, member, AsField(host)};
}
template <class D, class F>
constexpr auto EdgeSurface(const Json::StaticString& key, API_OverriddenAttribute D::*member, F host) {
    return SurfaceRow<Role::Edge, D, decltype(AsField(host))>{&key, member, AsField(host)};
}
template <class D> constexpr auto Outline(BimPolygonList D::*member) {
    return OutlineRow<D>{member};
}
template <class D, class FP, class FZ>
constexpr auto Location(double D::*x, double D::*y, double D::*z, FP position, FZ level) {
    return LocationRow<D, decltype(AsField(position)), decltype(AsField(level))>{x, y, z, AsField(position),
                                                                                 AsField(level)};
}
template <class D, class F>
constexpr auto OffsetLength(const Json::StaticString& key, double D::*member, double D::*offset, F host,
                            F hostOffset) {
    return OffsetLengthRow<D, decltype(AsField(host))>{&key, member, offset, AsField(host),
                                                       AsField(hostOffset)};
}

// Each row of a table, with its bit (1 << its place) for the kept defaults.
template <class Rows, class Visit, size_t... I>
void ForEachAt(const Rows& rows, Visit&& visit, std::index_sequence<I...>) {
    (visit(std::get<I>(rows), static_cast<UInt32>(1u << I)), ...);
}
template <class Rows, class Visit> void ForEach(const Rows& rows, Visit&& visit) {
    static_assert(std::tuple_size<Rows>::value <= 32, "a kind's kept defaults are marked in 32 bits");
    ForEachAt(rows, visit, std::make_index_sequence<std::tuple_size<Rows>::value>());
}
// The rows of the given roles, in the table's order.
template <Role... Roles, class Rows, class Visit> void ForRoles(const Rows& rows, Visit&& visit) {
    ForEach(rows, [&visit](const auto& row, UInt32 bit) {
        if constexpr (((std::decay_t<decltype(row)>::role == Roles) || ...))
            visit(row, bit);
    });
}

template <class Rows, class D> StatusCode Read(const Rows& rows, const MemberReader& members, D& data) {
    StatusCode status = StatusOk;
    auto read = [&](const auto& row, UInt32) {
        if (status == StatusOk)
            status = row.Read(members, data);
    };
    ForRoles<Role::Value, Role::Structure>(rows, read);
    ForRoles<Role::Face>(rows, read);
    ForRoles<Role::Edge>(rows, read);
    return status;
}

template <class Rows, class D> void Write(const Rows& rows, const D& data, Json::Value& placement) {
    ForEach(rows, [&](const auto& row, UInt32) { row.Write(data, placement); });
}

// The element's surfaces in the table's order.
template <class Rows, class D, class Visit>
void ForEachSurface(const Rows& rows, const D& data, Visit&& visit) {
    ForRoles<Role::Face, Role::Edge>(rows, [&](const auto& row, UInt32) { visit(data.*row.member); });
}

} // namespace Row
} // namespace Bim

#endif
