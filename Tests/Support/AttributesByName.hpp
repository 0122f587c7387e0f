// Attribute sections and project documents as they compare between projects:
// every index that refers to an attribute replaced by the name its section
// gives it, the entries' own indexes and GUIDs left out, reals rounded to
// what a round trip through the host's units keeps.
#ifndef ATTRIBUTESBYNAME_HPP
#define ATTRIBUTESBYNAME_HPP

#include <json/json.h>

#include <map>
#include <string>

namespace TestSupport {

Json::Value AttributesByName(const Json::Value& attributes);

// The document's "Attributes" by name, and its elements with their layer,
// composite, building material and surfaces by name; `parameters` names the
// GDL parameters that hold attribute indices and the section of each.
Json::Value DocumentByName(const Json::Value& document, const std::map<std::string, std::string>& parameters);

} // namespace TestSupport

#endif
