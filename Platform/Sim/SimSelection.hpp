// The user's selection in the simulated ARCHICAD.
#ifndef SIMSELECTION_HPP
#define SIMSELECTION_HPP

#include "SimHost.hpp"
#include "APIdefs_Elements.h"
#include "APIdefs_Selection.h"

#include <vector>

namespace Sim {

class Selection : public Piece {
public:
    std::vector<API_Neig> items;
    // An empty selection answers APIERR_NOSEL; when off, it answers 0 with no items.
    bool emptyAnswersNoSel = true;
    // Selection records and marquees handed out and not yet released.
};

Selection& GetSelection();
// Selects the elements, in this order, each as the item kind of its type.
void Select(const std::vector<API_Guid>& guids);
API_NeigID NeigIdOfType(API_ElemTypeID type);
API_ElemTypeID TypeOfNeigId(API_NeigID neigID);

} // namespace Sim

#endif
