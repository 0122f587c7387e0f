// What must hold of the simulated project whatever a request asked: the
// library-part verbs create and delete nothing, change elements only inside
// undo steps that give back what was there, leave every element on a story,
// every opening in a wall, every Bim id on one element, every parameter of
// its kind and shape, and nothing of the memory manager outstanding.
#ifndef PROJECTCHECKS_HPP
#define PROJECTCHECKS_HPP

#include "SimDatabase.hpp"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace FuzzSupport {

struct ProjectSnapshot {
    std::vector<std::pair<API_Guid, Sim::Element>> elements;
    size_t parts = 0;
    short lowestStory = 0;
    short highestStory = 0;
    long long handles = 0;
    long long ptrs = 0;
};

ProjectSnapshot TakeSnapshot();
void CheckProjectConsistent(const ProjectSnapshot& before);
// The undo steps the request made, in the name the user sees; undoing them
// all gives the elements back as they were. An expected count of size_t(-1)
// is not compared.
void CheckUndoRestores(const ProjectSnapshot& before, size_t expectedSteps);
void CheckNothingOutstanding(const ProjectSnapshot& before);

// For verbs that create and delete: every element, old or new, stands on a
// story, every opening in a wall, every library-part element on a loaded
// part, no two carry one Bim id, every change inside an undo step.
void CheckProjectSound();
// One element as it was: record, polygon, user data and parameters.
bool SameElement(const Sim::Element& a, const Sim::Element& b);
// Every element as it was: none created or deleted, each record, polygon,
// user data and parameter list byte for byte.
bool ElementsUnchanged(const ProjectSnapshot& before);
// Every undo step the request made bears one of the names; undoing them all
// gives the elements back as they were. Gives the count of steps that ran.
size_t CheckUndoGivesBack(const ProjectSnapshot& before, const std::set<std::string>& names);
// Only the names, and the count of steps that ran.
size_t CheckUndoNames(const std::set<std::string>& names);

} // namespace FuzzSupport

#endif
