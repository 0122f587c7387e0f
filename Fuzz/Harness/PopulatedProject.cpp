/*
 * Builds the simulated host anew for each start and drives the add-on through its own menu item
 * and palette button until the browser host is connected. StartEmptyHost stops there,
 * StartHostWithFiles first puts files beside the module, and StartPopulatedProject goes on to add
 * library parts, stories and placed elements. The simulated host and the add-on's globals outlast
 * a single input, so both are reset before a start. Set-up steps that fail mostly end in Check,
 * which aborts instead of letting an input run on a half-built project.
 */
#include "Harness/PopulatedProject.hpp"
#include "Support/LinkedAddOn.hpp"
#include "Support/PartFiles.hpp"
#include "Core/AddOnState.hpp"
#include "Core/CommandLog.hpp"
#include "Library/LibPartCache.hpp"
#include "Stavnik/Palette.hpp"

#include "SimAddOn.hpp"
#include "SimBrowserHost.hpp"
#include "SimDatabase.hpp"
#include "SimDesktop.hpp"
#include "SimDialogs.hpp"
#include "SimHost.hpp"
#include "SimLibraries.hpp"
#include "SimOutput.hpp"
#include "SimStories.hpp"
#include "SimUndo.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace FuzzSupport {

using namespace TestSupport;

// Aborting makes the fuzzer record the current input as a crash; the text on stderr tells which
// rule broke.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

namespace {

// The add-on is linked into the fuzz program, so its globals would carry over from one input to
// the next. The palette goes first, while the state it was made under is still in place.
void ResetAddOnState() {
    DestroyPalette();
    AddOnGlobals() = AddOnState();
    ClearLog();
    ClearLibPartCache();
}

// A part that derives from another part of the libraries, and one of a
// subtype nobody knows.
const char* const ChairGuid = "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11";

void WriteParts(const std::string& local, const std::string& downloads) {
    WritePart(local, "Desk.gsm",
              PartFile("Desk", "9B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object",
                       EveryKindOfParameter));
    WritePart(local, "Reading Lamp.gsm",
              PartFile("Reading Lamp", "AB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", LampSubtype, "lamp",
                       EveryKindOfParameter));
    // Armchair lies in the local folder but names Chair, from the download folder, as its parent,
    // so the derivation spans both libraries.
    WritePart(local, "Armchair.gsm",
              PartFile("Armchair", "BB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11",
                       std::string("{") + ChairGuid + "}-{00000000-0000-0000-0000-000000000000}", "object",
                       EveryKindOfParameter));
    WritePart(local, "Oddment.gsm",
              PartFile("Oddment", "CB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11",
                       "{01234567-89AB-CDEF-0123-456789ABCDEF}-{00000000-0000-0000-0000-000000000000}",
                       "object", "{ \"name\": \"A\", \"type\": 2, \"value\": 0.5 }"));
    WritePart(downloads, "Chair.gsm",
              PartFile("Chair", ChairGuid, ObjectSubtype, "object", EveryKindOfParameter));
    WritePart(
        downloads, "Door.gsm",
        PartFile("Door", "7B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", DoorSubtype, "door", EveryKindOfParameter));
    WritePart(downloads, "Window.gsm",
              PartFile("Window", "8B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", WindowSubtype, "window",
                       EveryKindOfParameter));
    WritePart(downloads, "Textures.gsm",
              PartFile("Textures", "DB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object", ""));
}

// Both folders are registered before the single Load. Runs after WriteParts and before the first
// IndexOfPart lookup.
void LoadLibraries(const std::string& local, const std::string& downloads) {
    Sim::Libraries& libraries = Sim::GetLibraries();
    for (const std::string& folder : {local, downloads}) {
        API_LibraryInfo library;
        library.location = IO::Location(folder.c_str());
        libraries.libraries.push_back(library);
    }
    libraries.Load();
}

// Writes the raw bytes of a new GUID straight into the stored element's user data, without going
// through the add-on.
void GiveBimId(const API_Guid& guid) {
    GS::Guid bimId;
    bimId.Generate();
    Sim::Element& element = Stored(guid);
    element.hasUserData = true;
    element.userData.version = 1;
    element.userData.platformSign = GS_WIN_PLATFORM_SIGN;
    element.userData.bytes.assign(reinterpret_cast<const char*>(&bimId),
                                  reinterpret_cast<const char*>(&bimId) + sizeof(bimId));
}

// A wall has no library part, so `part` may be null for it and is never looked up. `wall` matters
// only for windows and doors; objects and lamps ignore it.
API_Guid PlaceOn(short story, API_ElemTypeID type, const char* part, const API_Guid& wall = APINULLGuid) {
    const API_Guid guid =
        type == API_WallID ? Sim::GetDatabase().Create(type) : Place(type, IndexOfPart(part));
    Sim::Element& element = Stored(guid);
    element.record.header.floorInd = story;
    if (type == API_WindowID)
        element.record.window.owner = wall;
    else if (type == API_DoorID)
        element.record.door.owner = wall;
    GiveBimId(guid);
    return guid;
}

} // namespace

bool StartAddOnAndBrowserHost() {
    const Sim::ModuleEntries entries = LinkedAddOnEntries();
    std::string error;
    const std::string folder = Sim::Host::Get().MachinePath("Add-Ons/Quillane");
    Check(Sim::AttachAddOn(entries, folder + "/Quillane_" + std::to_string(AC_VERSION) + "_x64_eng.so",
                           error) &&
              Sim::StartAddOn(error),
          "start-up");
    // Has to be in place before the button click below, which starts the browser host.
    Sim::BrowserHost::Install();
    Check(Sim::UseMenuItem(32500, 1) == NoError, "menu item");
    Sim::PanelRecord* palette = Sim::GetDialogs().FirstPalette();
    Check(palette != nullptr && !palette->buttons.empty(), "palette");
    Sim::ClickButton(palette->buttons.front());
    Sim::GetDesktop().RunPending();
    // Connected takes both sides: the host is running and the add-on holds its window. The result
    // is returned, not checked, so that a caller feeding odd files can judge it.
    return Sim::GetBrowserHost().Running() && AddOnGlobals().browserWindow != nullptr;
}

void ConnectBrowserHost() {
    Check(StartAddOnAndBrowserHost(), "browser host");
    AddOnGlobals().verboseMode = true;
}

// The files go in after Reset and before the add-on starts, in the folder the module is attached
// from. An error making the folder is not tested itself: the file then fails to open and Check
// stops the run.
bool StartHostWithFiles(const std::vector<std::pair<std::string, std::string>>& besideModule) {
    Sim::Host::Shutdown();
    ResetAddOnState();
    Sim::Host::Reset();
    const std::string folder = Sim::Host::Get().MachinePath("Add-Ons/Quillane");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& file : besideModule) {
        std::ofstream out(folder + "/" + file.first, std::ios::binary);
        out << file.second;
        Check(out.good(), "file beside the module not written");
    }
    return StartAddOnAndBrowserHost();
}

void StartEmptyHost() {
    Sim::Host::Shutdown();
    ResetAddOnState();
    Sim::Host::Reset();
    ConnectBrowserHost();
}

PopulatedProject StartPopulatedProject() {
    StartEmptyHost();

    const std::string local = Sim::Host::Get().MachinePath("Library");
    // Known only once the add-on has started, hence after StartEmptyHost.
    const std::string downloads = AddOnGlobals().downloadFolderPath;
    Check(!downloads.empty(), "download folder");
    WriteParts(local, downloads);
    LoadLibraries(local, downloads);
    // Three stories counted from -1, matching the story numbers -1, 0 and 1 given to PlaceOn
    // below.
    Sim::GetStories().Set(-1, {-3.0, 0.0, 3.0});

    PopulatedProject project;
    const API_Guid ground = PlaceOn(0, API_WallID, nullptr);
    const API_Guid upper = PlaceOn(1, API_WallID, nullptr);
    project.elements = {ground, upper};
    // Braced lists are evaluated left to right, so the order of `elements` is fixed: index 0 is
    // the ground wall, 2 its window, 3 its door, 6 the first Chair, 10 the lamp.
    for (const API_Guid& opening :
         {PlaceOn(0, API_WindowID, "Window", ground), PlaceOn(0, API_DoorID, "Door", ground),
          PlaceOn(1, API_DoorID, "Door", upper), PlaceOn(1, API_WindowID, "Window", upper)})
        project.elements.push_back(opening);
    for (const API_Guid& object : {PlaceOn(0, API_ObjectID, "Chair"), PlaceOn(-1, API_ObjectID, "Chair"),
                                   PlaceOn(1, API_ObjectID, "Desk"), PlaceOn(1, API_ObjectID, "Armchair"),
                                   PlaceOn(0, API_LampID, "Reading Lamp")})
        project.elements.push_back(object);
    // Parts earlier requests loaded, with their subcategories.
    RememberLibPart(IndexOfPart("Chair"), "Seating");
    RememberLibPart(IndexOfPart("Door"), "Doors");

    // Drops what the set-up left behind, so that undo steps, changes and reports found later come
    // from the request.
    Sim::GetUndo().steps.clear();
    Sim::GetUndo().changes.clear();
    Sim::GetOutput().reports.clear();
    ClearLog();
    return project;
}

// Ends the host only; the add-on's globals stay until the next start resets them.
void StopProject() {
    Sim::Host::Shutdown();
}

} // namespace FuzzSupport
