// The user moves or rotates elements in the simulated ARCHICAD, as with the
// drag and rotate commands: plan coordinates of the elements' records and
// polygons change; windows and doors go with their walls.
#ifndef SIMMOTION_HPP
#define SIMMOTION_HPP

#include "APIdefs_Elements.h"

#include <vector>

namespace Sim {

// By (dx, dy) metres.
void MoveElements(const std::vector<API_Guid>& guids, double dx, double dy);
// By `angle` radians, counter-clockwise, about the point (x, y) in metres.
void RotateElements(const std::vector<API_Guid>& guids, double angle, double x, double y);

} // namespace Sim

#endif
