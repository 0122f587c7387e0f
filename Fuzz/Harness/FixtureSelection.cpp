/*
 * Builds the fixture project on a fresh host and turns a choice byte into a selection, kept both
 * in the simulated host and in the project record. StartFixtureProject must come first, because
 * SelectByChoice walks the elements it listed and looks each one up in the database. ForgetSetUp
 * belongs after both, so that the undo steps and reports found later come from the work that
 * followed.
 */
#include "Harness/FixtureSelection.hpp"
#include "Harness/PopulatedProject.hpp"

#include "SimDatabase.hpp"
#include "SimOutput.hpp"
#include "SimSelection.hpp"
#include "SimUndo.hpp"

namespace FuzzSupport {

namespace {

const API_ElemTypeID Kinds[] = {API_WallID, API_WindowID, API_DoorID, API_SlabID,
                                API_RoofID, API_ObjectID, API_LampID, API_ColumnID};

} // namespace

std::string GuidText(const API_Guid& guid) {
    return APIGuidToString(guid).ToCStr().Get();
}

FixtureSelection StartFixtureProject() {
    StartEmptyHost();
    FixtureSelection project;
    project.fixture = Sim::BuildFixtureProject();
    const auto& order = Sim::GetDatabase().Order();
    project.elements.assign(order.begin(), order.end());
    return project;
}

size_t SelectByChoice(FixtureSelection& project, uint8_t choice, const uint8_t* data, size_t size) {
    size_t used = 1;
    // The remainder drops bits 5-7: 0x0A has low bits 2 and kind index 2, so it selects the doors.
    const API_ElemTypeID kind = Kinds[(choice >> 2) % 8];
    unsigned mask = 0;
    if ((choice & 3) == 3) {
        for (size_t i = 1; i < 3 && i < size; ++i)
            mask |= static_cast<unsigned>(data[i]) << (8 * (i - 1));
        used = 3;
    }
    project.selection.clear();
    project.selected.clear();
    for (size_t i = 0; i < project.elements.size(); ++i) {
        const API_Guid& guid = project.elements[i];
        const API_ElemTypeID type = Sim::GetDatabase().Find(guid)->record.header.typeID;
        // The mask repeats every 16 elements: with mask bytes 0x05 and 0x00, elements 0, 2, 16 and
        // 18 are taken, and so on.
        const bool take = (choice & 3) == 1 || ((choice & 3) == 2 && type == kind) ||
                          ((choice & 3) == 3 && (mask >> (i % 16) & 1) != 0);
        if (take) {
            project.selection.push_back(guid);
            project.selected.insert(GuidText(guid));
        }
    }
    Sim::Select(project.selection);
    return used;
}

void ForgetSetUp() {
    Sim::GetUndo().steps.clear();
    Sim::GetUndo().changes.clear();
    Sim::GetOutput().reports.clear();
}

} // namespace FuzzSupport
