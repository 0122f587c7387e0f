// The simulated project's elements, stories and attributes as they stand, for
// tests that check that a failed request left them as they were.
#ifndef PROJECTSTATE_HPP
#define PROJECTSTATE_HPP

#include <map>
#include <string>

namespace TestSupport {

struct ProjectState {
    // What it is ("element {GUID}", "story 1", "attribute 5 #3") -> its bytes.
    std::map<std::string, std::string> parts;
};

ProjectState TakeProjectState();
// The names of what was added, removed or changed, one a line; empty when
// nothing was.
std::string ProjectChanges(const ProjectState& before, const ProjectState& after);

} // namespace TestSupport

#endif
