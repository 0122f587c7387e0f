// The simulated user empties the project: every element is deleted, the
// stories, attributes and libraries stay.
#ifndef CLEARACTION_HPP
#define CLEARACTION_HPP

#include <string>
#include <vector>

bool ClearAction(const std::vector<std::string>& arguments, std::string& outcome);

#endif
