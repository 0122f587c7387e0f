// The "Surfaces" section: the used surfaces with their colours, reflections
// and fill; received surfaces found by name or made with their fill mapped.
#ifndef SURFACESECTION_HPP
#define SURFACESECTION_HPP

#include "Bim/Attributes/AttributeSection.hpp"

class SurfaceSection {
public:
    static StatusCode GetSurfacesJSON(AttributeHandler& handler, Json::Value& surfaces);
    static StatusCode ImportSurfaces(AttributeHandler& handler, const Json::Value& section);
    static StatusCode ImportSurface(AttributeHandler& handler, const Json::Value& entry);
};

#endif
