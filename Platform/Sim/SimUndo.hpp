// Undo steps of the simulated ARCHICAD: an undoable command's changes form one
// named step, kept as a journal of what each change replaced.
#ifndef SIMUNDO_HPP
#define SIMUNDO_HPP

#include "SimDatabase.hpp"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Sim {

struct UndoStep {
    std::string name;
    GSErrCode result = NoError;
    bool undone = false;
    // Each element's state before the step first touched it; none: it did not exist.
    // Held apart, so that a step creating many elements keeps a small entry for each.
    std::vector<std::pair<API_Guid, std::unique_ptr<Element>>> journal;
    // The elements in the journal, so that a step of many changes records each in constant time.
    std::unordered_set<API_Guid> journaled;
};

// One change of the project, with the step it happened in (-1: outside any).
struct ChangeRecord {
    API_Guid guid;
    int step;
};

class Undo : public Piece {
public:
    std::vector<UndoStep> steps;
    std::vector<ChangeRecord> changes;
    int current = -1;

    // Called before an element is created, changed or deleted.
    void Record(const API_Guid& guid, const Element* before);
    // Takes the step's changes back, newest first.
    void Rollback(UndoStep& step);
    // Undoes the newest step that is not undone yet; false when there is none.
    bool UndoLast();
};

Undo& GetUndo();

} // namespace Sim

#endif
