// One small project with every shape the model exchange meets, and a generator
// of the same shapes at any size: for the tests, the benchmarks and the
// simulated program alike.
#ifndef SIMFIXTUREPROJECT_HPP
#define SIMFIXTUREPROJECT_HPP

#include "APIdefs_Elements.h"

#include <cstddef>
#include <string>

namespace Sim {

struct FixtureProject {
    // Composite, reference surface overridden, meta information of two value types.
    API_Guid straightWall;
    API_Guid window;
    API_Guid door;
    // Not exchanged; holds a window of its own.
    API_Guid curvedWall;
    API_Guid curvedWallWindow;
    // Outer square with one arc edge and a triangular hole.
    API_Guid slab;
    API_Guid planarRoof;
    API_Guid nonPlanarRoof;
    // Two placements of one part; the second with the integer fills [3, 3, 5].
    API_Guid object;
    API_Guid objectWithFills;
    API_Guid lamp;
    // A lamp whose part is not of the fixed subtype.
    API_Guid looseLamp;
    API_Guid column;

    Int32 windowPart = 0;
    Int32 doorPart = 0;
    Int32 chairPart = 0;
    Int32 lampPart = 0;
    Int32 looseLampPart = 0;
    std::string libraryFolder;
};

// Stories -1, 0 and 1, the fixture's library folder loaded, then its elements.
FixtureProject BuildFixtureProject();

// The fixture's libraries and stories, then walls (each with a window and a
// door), slabs, roofs, objects and lamps in turn until `count` elements stand.
void GenerateModel(size_t count);

} // namespace Sim

#endif
