// The members of one element object (its placementInfo or objectInfo). What a
// document sends must have its form whether or not the element needs it: a
// member of the wrong kind, or half sent, is refused with a line naming the
// element and the member, never read as the reader's default. A missing
// member (absent or null) that is not required keeps the element's value.
#ifndef MEMBERREADER_HPP
#define MEMBERREADER_HPP

#include "Bim/Values/BimPolygon.hpp"
#include "Core/StatusCode.hpp"

#include "APIdefs_Elements.h"
#include "Array.hpp"
#include "Guid.hpp"
#include "UniString.hpp"

#include <json/json.h>

namespace Bim {

class MemberReader {
public:
    MemberReader(const Json::Value& object, bool required, const GS::Guid& elementId);
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;

    const Json::Value& Object() const { return object; }
    bool Required() const { return required; }
    // Present with a value that is not null.
    bool Sent(const char* key) const;

    StatusCode Bool(const char* key, bool& target) const;
    StatusCode Length(const char* key, double& target) const;
    // A thickness or a height: never negative.
    StatusCode Extent(const char* key, double& target) const;
    StatusCode Angle(const char* key, double& target) const;
    // Numbers beyond 32 bits are refused, not thrown.
    StatusCode Integer(const char* key, Int32& target) const;
    StatusCode Short(const char* key, Int16& target) const;
    // Never required; only a sent one is read.
    StatusCode Layer(Int16& target) const;
    StatusCode Text(const char* key, GS::UniString& target) const;
    StatusCode TextArray(const char* key, GS::Array<GS::UniString>& target) const;
    StatusCode Guid(const char* key, GS::Guid& target) const;
    // Items 0 and 1 of a point array; each point first (0, 0).
    StatusCode Line(const char* key, API_Coord (&points)[2]) const;
    StatusCode Location(API_Coord3D& target) const;
    // At least one contour when sent or required.
    StatusCode Polygons(BimPolygonList& target) const;
    // Never required; a sent one must be a JSON integer.
    StatusCode Surface(const char* key, API_OverriddenAttribute& surface) const;

    // The line naming the element and the member; status 6.
    StatusCode Refuse(const char* key) const;

private:
    bool Needed(const char* key) const { return required || Sent(key); }
    // The same of a member looked up in the object (it is one: a member of
    // anything else would have thrown).
    bool NeededFor(const Json::Value& member) const { return required || !member.isNull(); }
    StatusCode Checked(const char* key, StatusCode status) const {
        return status == StatusOk ? status : Refuse(key);
    }
    // A sent number that does not fit 32 bits gives its report line and 6.
    StatusCode WithinInt32(const Json::Value& member, const char* key) const;

    const Json::Value& object;
    bool required;
    const GS::Guid& elementId;
};

} // namespace Bim

#endif
