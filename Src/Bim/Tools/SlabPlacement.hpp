// The slab tool's two changes of the project, each its own undo step.
#ifndef SLABPLACEMENT_HPP
#define SLABPLACEMENT_HPP

#include "Bim/Tools/SlabProfile.hpp"

// Deletes the element in the undo step "Delete Element".
GSErrCode DeleteElementUndoable(const API_Guid& guid);
GSErrCode DeleteElementStep(const API_Guid& guid);

// Places a slab of the slab tool's defaults on the outline moved by the
// motion, with a composite structure of the composite, in the undo step
// "Place Slab"; the new slab's record comes back in `element`.
GSErrCode PlaceSlab(const SlabOutline& outline, API_AttributeIndex composite, const RigidMotion& motion,
                    API_Element& element);
GSErrCode PlaceSlabStep(API_Element& element, API_ElementMemo& memo);

#endif
