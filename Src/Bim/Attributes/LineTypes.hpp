// Line types travel only as the separators of composites: a separator's line
// type and pen colour written as JSON, and a received line type created or
// found by name.
#ifndef LINETYPES_HPP
#define LINETYPES_HPP

#include "Bim/Attributes/AttributeHandler.hpp"

StatusCode GetCompositeLineJSON(const AttributeHandler& handler, AttributeHandler::Index lineType,
                                unsigned short pen, Json::Value& separator);
StatusCode ImportLineType(const Json::Value& lineType, AttributeHandler::Index& index);

#endif
