// A new composite for the selected elements of one type and, on request, for
// every other element of the type that used one of the replaced composites.
#ifndef SELECTEDCOMPOSITEREPLACE_HPP
#define SELECTEDCOMPOSITEREPLACE_HPP

#include "ACAPinc.h"

// Runs inside the caller's undoable command. An empty selection changes
// nothing and gives 0; an unreadable one APIERR_NOSEL; a refused change its error.
GSErrCode ReplaceSelectedComposite(API_ElemTypeID type, API_AttributeIndex composite, bool similar);

#endif
