/*
 * Removes every listed element from the simulated database and reports the count.
 */
#include "ClearAction.hpp"

#include "SimDatabase.hpp"

#include <list>

bool ClearAction(const std::vector<std::string>& arguments, std::string& outcome) {
    if (!arguments.empty()) {
        outcome = "takes no argument";
        return false;
    }
    Sim::Database& database = Sim::GetDatabase();
    // A copy, so that removals can't disturb the list being walked or the count reported.
    const std::list<API_Guid> elements = database.Order();
    for (const API_Guid& guid : elements)
        database.Remove(guid);
    outcome = std::to_string(elements.size()) + " elements deleted";
    return true;
}
