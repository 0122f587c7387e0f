// The element type of a selection item, as the host translates its kind.
#ifndef SELECTEDELEMENTTYPE_HPP
#define SELECTEDELEMENTTYPE_HPP

#include "ACAPinc.h"

API_ElemTypeID SelectedElementType(const API_Neig& item);

#endif
