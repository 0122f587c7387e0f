// A composite for the default settings of the wall, slab, roof or shell tool.
#ifndef TOOLDEFAULTCOMPOSITE_HPP
#define TOOLDEFAULTCOMPOSITE_HPP

#include "ACAPinc.h"

// Gives the tool's defaults a composite structure of the composite and makes
// the tool the active one; the host's error of the first step that fails.
GSErrCode SetToolDefaultComposite(API_ElemTypeID type, API_AttributeIndex composite);

#endif
