// The building model's elements, one array per kind, in the order walls,
// slabs, roofs, openings, objects.
#ifndef BIMELEMENTS_HPP
#define BIMELEMENTS_HPP

#include "Bim/Elements/BimElementObject.hpp"
#include "Bim/Elements/BimElementOpening.hpp"
#include "Bim/Elements/BimElementRoof.hpp"
#include "Bim/Elements/BimElementSlab.hpp"
#include "Bim/Elements/BimElementWall.hpp"

#include "Array.hpp"

namespace Bim {

struct BimElements {
    GS::Array<BimElementWall> walls;
    GS::Array<BimElementSlab> slabs;
    GS::Array<BimElementRoof> roofs;
    GS::Array<BimElementOpening> openings;
    GS::Array<BimElementObject> objects;

    // Calls visit(array, setName) for each kind in order; setName is the
    // kind's set in a project document ("Walls", ...).
    template <class Visit> void ForEachKind(Visit&& visit) {
        visit(walls, "Walls");
        visit(slabs, "Slabs");
        visit(roofs, "Roofs");
        visit(openings, "Openings");
        visit(objects, "Objects");
    }
    template <class Visit> void ForEachKind(Visit&& visit) const {
        visit(walls, "Walls");
        visit(slabs, "Slabs");
        visit(roofs, "Roofs");
        visit(openings, "Openings");
        visit(objects, "Objects");
    }
};

} // namespace Bim

#endif
