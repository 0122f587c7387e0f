/*
 * Groups changes into undo steps that can be taken back. ACAPI_CallUndoableCommand opens a step
 * and runs the command; meanwhile Record files earlier states under it, and a failing result rolls
 * them back at once.
 */
#include "SimUndo.hpp"
#include "SimFaults.hpp"

#include "ACAPinc.h"

namespace Sim {

Undo& GetUndo() {
    return Host::Get().Piece<Undo>();
}

void Undo::Record(const API_Guid& guid, const Element* before) {
    changes.push_back({guid, current});
    if (current < 0)
        return;
    UndoStep& step = steps[static_cast<size_t>(current)];
    // Only the first touch is journaled: of states A, B and C, the journal keeps A, which is what
    // Rollback must restore.
    if (!step.journaled.insert(guid).second)
        return;
    step.journal.emplace_back(guid, before ? std::make_unique<Element>(*before) : nullptr);
}

void Undo::Rollback(UndoStep& step) {
    Database& database = GetDatabase();
    for (auto it = step.journal.rbegin(); it != step.journal.rend(); ++it)
        database.Restore(it->first, it->second.get());
    step.undone = true;
}

bool Undo::UndoLast() {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (!it->undone) {
            Rollback(*it);
            return true;
        }
    }
    return false;
}

} // namespace Sim

GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString,
                                    const std::function<GSErrCode()>& command) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_CallUndoableCommand"))
        return err;
    Sim::Undo& undo = Sim::GetUndo();
    // Steps do not nest: a command that opens another gets an error.
    if (undo.current >= 0)
        return APIERR_NESTING;
    Sim::UndoStep step;
    step.name = undoString.ToCStr(CC_UTF8).Str();
    undo.steps.push_back(std::move(step));
    undo.current = static_cast<int>(undo.steps.size()) - 1;
    GSErrCode result = NoError;
    try {
        result = command ? command() : NoError;
    } catch (...) {
        result = APIERR_GENERAL;
    }
    Sim::UndoStep& done = undo.steps[static_cast<size_t>(undo.current)];
    // Closed before Rollback, so nothing recorded meanwhile can grow the journal being walked. The
    // failed step stays listed as undone, and UndoLast passes over it.
    undo.current = -1;
    done.result = result;
    if (result != NoError)
        undo.Rollback(done);
    return result;
}
