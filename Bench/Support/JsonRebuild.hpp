// A copy of a JSON tree built member by member from its scalars, the way an
// add-on builds a reply from the values it has read: the floor's building.
// (Json::Value's copy constructor copies a finished map, which no add-on can.)
#ifndef JSONREBUILD_HPP
#define JSONREBUILD_HPP

#include <json/json.h>

namespace BenchSupport {

inline Json::Value Rebuild(const Json::Value& value) {
    if (value.isArray()) {
        Json::Value array(Json::arrayValue);
        for (const Json::Value& item : value)
            array.append(Rebuild(item));
        return array;
    }
    if (value.isObject()) {
        Json::Value object(Json::objectValue);
        for (auto it = value.begin(); it != value.end(); ++it)
            object[it.name()] = Rebuild(*it);
        return object;
    }
    return value;
}

} // namespace BenchSupport

#endif
