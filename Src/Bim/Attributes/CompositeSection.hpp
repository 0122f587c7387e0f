// The "Composites" section: the used composites as alternating separators and
// skins; received composites created (or, when modifying, the one of the old
// name rewritten), with missing separators filled by the default line.
#ifndef COMPOSITESECTION_HPP
#define COMPOSITESECTION_HPP

#include "Bim/Attributes/AttributeSection.hpp"

#include "ACAPinc.h"

class CompositeSection {
public:
    static StatusCode GetCompositesJSON(AttributeHandler& handler, Json::Value& composites);
    static StatusCode ImportComposites(AttributeHandler& handler, const Json::Value& section, bool modify);
    static StatusCode ImportComposite(AttributeHandler& handler, const Json::Value& entry, bool modify);
    // Fills the skin count, the total thickness and the skin and line handles
    // (which the caller releases).
    static StatusCode ReadCompositeComponents(const AttributeHandler& handler, const Json::Value& components,
                                              Int16& skinCount, double& totalThickness,
                                              API_AttributeDefExt& defs);
};

StatusCode ReadAvailableTypes(const Json::Value& availableTypes, API_Attr_Head& header);

#endif
