// The fixture project on a new host, made afresh for every fuzz input, with a
// selection a leading byte picks:
//   bits 0-1: nothing selected, everything, the elements of one kind (bits
//             2-4 pick the kind), or a mix given by the next two bytes as a
//             mask over the elements in the order they were made.
// Bits 5-7 are left to the target.
#ifndef FIXTURESELECTION_HPP
#define FIXTURESELECTION_HPP

#include "SimFixtureProject.hpp"

#include "ACAPinc.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace FuzzSupport {

struct FixtureSelection {
    Sim::FixtureProject fixture;
    // Every element in the order it was made.
    std::vector<API_Guid> elements;
    // The GUID texts of the selected elements.
    std::set<std::string> selected;
    std::vector<API_Guid> selection;
};

std::string GuidText(const API_Guid& guid);

// Starts the host with the fixture project and nothing selected.
FixtureSelection StartFixtureProject();
// Selects what `choice` (and, for a mix, the two bytes after it in `data`)
// says; gives the count of input bytes used, the choice's own included.
size_t SelectByChoice(FixtureSelection& project, uint8_t choice, const uint8_t* data, size_t size);
// Forgets the undo steps, changes and reports the set-up made.
void ForgetSetUp();

} // namespace FuzzSupport

#endif
