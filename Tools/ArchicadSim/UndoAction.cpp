#include "UndoAction.hpp"

#include "SimSelection.hpp"
#include "SimUndo.hpp"

namespace {

// Elements the step had created are gone; like ARCHICAD, the selection lets them go.
void DropVanishedFromSelection() {
    std::vector<API_Guid> kept;
    for (const API_Neig& item : Sim::GetSelection().items) {
        if (Sim::GetDatabase().Find(item.guid) != nullptr)
            kept.push_back(item.guid);
    }
    if (kept.size() != Sim::GetSelection().items.size())
        Sim::Select(kept);
}

} // namespace

bool UndoAction(const std::vector<std::string>& arguments, std::string& outcome) {
    if (!arguments.empty()) {
        outcome = "takes no argument";
        return false;
    }
    Sim::Undo& undo = Sim::GetUndo();
    // A step whose command failed was taken back at once and is not offered again.
    for (auto step = undo.steps.rbegin(); step != undo.steps.rend(); ++step) {
        if (step->undone)
            continue;
        const size_t elements = step->journal.size();
        undo.Rollback(*step);
        DropVanishedFromSelection();
        outcome = "undid '" + step->name + "': " + std::to_string(elements) +
                  (elements == 1 ? " element" : " elements") + " as before it";
        return true;
    }
    outcome = "nothing to undo";
    return false;
}
