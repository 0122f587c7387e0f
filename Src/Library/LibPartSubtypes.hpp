// The element tool that places a library part, told by its subtype.
#ifndef LIBPARTSUBTYPES_HPP
#define LIBPARTSUBTYPES_HPP

#include "APIdefs_Elements.h"

// Door, window, object or lamp for a subtype's unique id; API_ZombieElemID for
// an unrecognised one.
API_ElemTypeID GetLibPartElemType(const char* uniqueId);

#endif
