// The "Patterns" section: used fills written as line grids, received grids
// built into fills with their bitmap, and the empty fill that -1 stands for.
#ifndef FILLSECTION_HPP
#define FILLSECTION_HPP

#include "Bim/Attributes/AttributeSection.hpp"

class FillSection {
public:
    static StatusCode GetFillsJSON(AttributeHandler& handler, Json::Value& patterns,
                                   AttributeIndexSet& emptyFills);
    static StatusCode ImportPatterns(AttributeHandler& handler, const Json::Value& section);
    static StatusCode ImportFill(AttributeHandler& handler, const Json::Value& entry);
    static StatusCode CreateEmptyFill(AttributeHandler& handler);
};

#endif
