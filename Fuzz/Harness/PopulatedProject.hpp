// A simulated project with the add-on started, the browser host connected and
// library-part elements placed, made afresh for every fuzz input: walls on
// three stories, windows and doors in them, objects and a lamp, each with its
// own Bim id; parts in a local library and in the download folder, both loaded.
#ifndef POPULATEDPROJECT_HPP
#define POPULATEDPROJECT_HPP

#include "ACAPinc.h"

#include <string>
#include <utility>
#include <vector>

namespace FuzzSupport {

// Stops the run with the reason when a condition that must hold does not.
void Check(bool condition, const char* what);

struct PopulatedProject {
    // Every placed element in the order of placement: walls first, then
    // openings, objects and the lamp. Host GUIDs are seeded, so the same on
    // every run and in the committed seeds.
    std::vector<API_Guid> elements;
};

// Drops the previous project and the add-on's state and builds a new one.
PopulatedProject StartPopulatedProject();
// Drops the previous project and the add-on's state and starts a new host
// with the add-on and the browser host connected, and nothing placed.
void StartEmptyHost();
// Starts the add-on in the current host and connects the browser host to it.
void ConnectBrowserHost();
// Drops the previous project and the add-on's state, starts a new host with
// the files (name, content) beside the module, then the add-on, its menu item
// and its palette button; true when the browser host came up and connected.
bool StartHostWithFiles(const std::vector<std::pair<std::string, std::string>>& besideModule);
// Drops the project before the process ends; registered with atexit once a
// project has been built, so that it runs before the add-on's state is gone.
void StopProject();

} // namespace FuzzSupport

#endif
