// A surface section's import as the real sections do it: one surface per entry,
// found or made by name, with the entry's "Id" mapped to the host's index.
#ifndef SURFACEIMPORT_HPP
#define SURFACEIMPORT_HPP

#include "Bim/Attributes/AttributeHandler.hpp"

#include <json/json.h>

namespace TestSupport {

StatusCode ImportSurfacesByName(AttributeHandler& handler, const Json::Value& section);

} // namespace TestSupport

#endif
