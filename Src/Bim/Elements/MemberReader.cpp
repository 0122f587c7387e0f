/*
 * Reads single members of one JSON object into typed targets and turns a malformed one into a
 * logged refusal. Most methods fetch the member by key, let the matching JSON reader convert it
 * with the needed flag, and pass its status to Checked together with the key. Integer members
 * first go through WithinInt32. Layer, Extent, Line, Polygons and Surface add rules of their own.
 */
#include "Bim/Elements/MemberReader.hpp"
#include "Bim/Elements/BimStructure.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonInt32.hpp"
#include "Json/JsonReaders.hpp"

namespace Bim {

MemberReader::MemberReader(const Json::Value& object, bool required, const GS::Guid& elementId)
    : object(object), required(required), elementId(elementId) {}

// An explicit null counts as not sent, just like a missing key. The object test comes first
// because JsonCpp allows lookup by key only on an object or null.
bool MemberReader::Sent(const char* key) const {
    return object.isObject() && !object[key].isNull();
}

// Always returns the format error, so a caller can log and leave in one statement.
StatusCode MemberReader::Refuse(const char* key) const {
    VerboseReportF("Error: %s parameter of element '%s' is malformed.", key,
                   elementId.ToUniString().ToCStr(CC_UTF8).Get());
    return StatusJsonFormatError;
}

StatusCode MemberReader::WithinInt32(const Json::Value& member, const char* key) const {
    // Only numbers are judged here: 3000000000 is refused, while a text passes and is left to the
    // typed reader that follows.
    if (member.isNumeric() && !FitsInt32(member)) {
        ReportNotInt32(key);
        return Refuse(key);
    }
    return StatusOk;
}

StatusCode MemberReader::Bool(const char* key, bool& target) const {
    const Json::Value& member = object[key];
    return Checked(key, ReadMemberBool(member, key, target, NeededFor(member)));
}

StatusCode MemberReader::Length(const char* key, double& target) const {
    const Json::Value& member = object[key];
    return Checked(key, ReadMemberLength(member, key, target, NeededFor(member)));
}

StatusCode MemberReader::Extent(const char* key, double& target) const {
    // Read into a copy so that a refused negative never reaches the target: -0.5 leaves it as it
    // was, 0.0 is accepted.
    double value = target;
    if (StatusCode status = Length(key, value))
        return status;
    if (value < 0.0)
        return Refuse(key);
    target = value;
    return StatusOk;
}

StatusCode MemberReader::Angle(const char* key, double& target) const {
    const Json::Value& member = object[key];
    return Checked(key, ReadMemberAngle(member, key, target, NeededFor(member)));
}

StatusCode MemberReader::Integer(const char* key, Int32& target) const {
    const Json::Value& member = object[key];
    if (StatusCode status = WithinInt32(member, key))
        return status;
    return Checked(key, ReadMemberInt(member, key, target, NeededFor(member)));
}

StatusCode MemberReader::Short(const char* key, Int16& target) const {
    const Json::Value& member = object[key];
    if (StatusCode status = WithinInt32(member, key))
        return status;
    return Checked(key, ReadMemberShort(member, key, target, NeededFor(member)));
}

StatusCode MemberReader::Layer(Int16& target) const {
    // A missing layer is accepted even where members are required, and the target keeps its value.
    // Once sent, it is read as needed, whatever the reader's own setting.
    if (!Sent(ElementKeys::LayerIndex))
        return StatusOk;
    const Json::Value& member = object[ElementKeys::LayerIndex];
    if (StatusCode status = WithinInt32(member, ElementKeys::LayerIndex))
        return status;
    return Checked(ElementKeys::LayerIndex, ReadMemberShort(member, ElementKeys::LayerIndex, target, true));
}

StatusCode MemberReader::Text(const char* key, GS::UniString& target) const {
    const Json::Value& member = object[key];
    return Checked(key, ReadMemberString(member, key, target, NeededFor(member)));
}

StatusCode MemberReader::TextArray(const char* key, GS::Array<GS::UniString>& target) const {
    const Json::Value& member = object[key];
    return Checked(key, ReadMemberStringArray(member, key, target, NeededFor(member)));
}

StatusCode MemberReader::Guid(const char* key, GS::Guid& target) const {
    const Json::Value& member = object[key];
    return Checked(key, ReadMemberGuid(member, key, target, NeededFor(member)));
}

StatusCode MemberReader::Line(const char* key, API_Coord (&points)[2]) const {
    const Json::Value& line = object[key];
    const bool needed = NeededFor(line);
    for (Json::ArrayIndex i = 0; i < 2; ++i) {
        // Each point is reset before its read, so no earlier coordinates of the caller survive. If
        // the second point is refused, the first has already been overwritten.
        points[i] = {0.0, 0.0};
        if (GetJsonCoordAt(line, i, points[i], needed) != StatusOk)
            return Refuse(key);
    }
    return StatusOk;
}

StatusCode MemberReader::Location(API_Coord3D& target) const {
    // The helper gets the whole object rather than the member, so the need is asked by key.
    return Checked(ElementKeys::Location, GetJsonLocation(object, target, Needed(ElementKeys::Location)));
}

StatusCode MemberReader::Polygons(BimPolygonList& target) const {
    const bool needed = Needed(ElementKeys::PolygonList);
    if (GetJsonPolygonList(object, target, needed) != StatusOk)
        return Refuse(ElementKeys::PolygonList);
    // An outline without a contour is no outline: the next export would drop the element.
    if (needed && target.IsEmpty())
        return Refuse(ElementKeys::PolygonList);
    return StatusOk;
}

StatusCode MemberReader::Surface(const char* key, API_OverriddenAttribute& surface) const {
    const Json::Value& member = object.isObject() ? object[key] : Json::Value::nullSingleton();
    // The stored type is compared, not whether the value could convert: 5 passes, but 5.0, "5" and
    // true are refused. Null passes too, so a missing surface is no error here even for required
    // members. The test must come before ReadSurface, whose call yields no status to check.
    if (!member.isNull() && member.type() != Json::intValue && member.type() != Json::uintValue) {
        ReportMalformedInteger(key);
        return Refuse(key);
    }
    ReadSurface(object, key, surface);
    return StatusOk;
}

} // namespace Bim
