// The "Layers" section: the used layers, layer 1 as the fixed "ArchiCAD"
// entry; received layers found by name (their two flag bits cleared) or made.
#ifndef LAYERSECTION_HPP
#define LAYERSECTION_HPP

#include "Bim/Attributes/AttributeSection.hpp"

class LayerSection {
public:
    static StatusCode GetLayersJSON(AttributeHandler& handler, Json::Value& layers);
    static StatusCode ImportLayers(AttributeHandler& handler, const Json::Value& section);
    static StatusCode ImportLayer(AttributeHandler& handler, const Json::Value& entry);
};

#endif
