// A composite index that a request hands over for an element or a tool
// default: a composite the project does not hold, written anywhere, makes
// every later export of that element fail.
#ifndef COMPOSITECHECK_HPP
#define COMPOSITECHECK_HPP

#include "Core/StatusCode.hpp"

#include "ACAPinc.h"

// 0 when the project holds the composite (and, with `forSlabs`, the composite
// is available for slabs); 6 with a report line naming the member and the
// index when not; 12 when the composite cannot be read.
StatusCode CheckRequestComposite(API_AttributeIndex index, const char* member, bool forSlabs);

#endif
