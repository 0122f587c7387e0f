// The simulated user undoes the newest undo step, as Edit > Undo would, so a
// session can show what a verb's undo step holds.
#ifndef UNDOACTION_HPP
#define UNDOACTION_HPP

#include <string>
#include <vector>

bool UndoAction(const std::vector<std::string>& arguments, std::string& outcome);

#endif
