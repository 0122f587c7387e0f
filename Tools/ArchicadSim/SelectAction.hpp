// The simulated user's selection: all elements, those of one type, one by
// its Bim id, or none.
#ifndef SELECTACTION_HPP
#define SELECTACTION_HPP

#include <string>
#include <vector>

bool SelectAction(const std::vector<std::string>& arguments, std::string& outcome);

#endif
