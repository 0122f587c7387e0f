// The simulated user moves or rotates the selected elements.
#ifndef MOTIONACTIONS_HPP
#define MOTIONACTIONS_HPP

#include <string>
#include <vector>

// @move DX DY: by millimetres along X and Y.
bool MoveAction(const std::vector<std::string>& arguments, std::string& outcome);
// @rotate DEGREES X Y: counter-clockwise about the point (X, Y) in millimetres.
bool RotateAction(const std::vector<std::string>& arguments, std::string& outcome);

#endif
