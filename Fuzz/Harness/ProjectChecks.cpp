/*
 * Judges the simulated project after a request and stops the run through Check where a rule is
 * broken. TakeSnapshot copies the project before the request; afterwards it is either compared
 * with that snapshot or, where elements may come and go, checked without one, from the shared
 * database, stories, libraries, undo list and toolbox. The two checks that undo the steps roll the
 * project back, so whatever looks at the state the request left has to run before them.
 */
#include "Harness/ProjectChecks.hpp"
#include "Harness/PopulatedProject.hpp"

#include "BM.hpp"
#include "SimLibraries.hpp"
#include "SimStories.hpp"
#include "SimToolbox.hpp"
#include "SimUndo.hpp"

#include <cstring>
#include <set>
#include <string>

namespace FuzzSupport {

namespace {

bool HasLibraryPart(API_ElemTypeID type) {
    return type == API_WindowID || type == API_DoorID || type == API_ObjectID || type == API_LampID;
}

// Asked only for the four types HasLibraryPart accepts: objects and lamps are read through
// record.object, windows as well as doors through record.door.
Int32 LibIndOf(const API_Element& record) {
    const API_ElemTypeID type = record.header.typeID;
    return type == API_ObjectID || type == API_LampID ? record.object.libInd : record.door.openingBase.libInd;
}

// A parameter holds values of its own kind only, one for a single value and
// dim1 x dim2 for an array.
void CheckParameterShape(const Sim::LibPartParameter& p) {
    // Each type code other than APIParT_CString is taken to keep its values in numbers, and the
    // vector of the other kind must then be empty.
    const bool text = p.typeCode == APIParT_CString;
    if (!p.array) {
        Check(p.dim1 == 0 && p.dim2 == 0, "single value with dimensions");
        Check(text ? p.texts.size() == 1 && p.numbers.empty() : p.numbers.size() == 1 && p.texts.empty(),
              "single value of the wrong kind or count");
        return;
    }
    // The sign is checked before the casts, since -1 would turn into a huge size_t. A 2 x 3 array
    // must then hold 6 cells, and one with a zero dimension none.
    Check(p.dim1 >= 0 && p.dim2 >= 0, "array with negative dimensions");
    const size_t cells = static_cast<size_t>(p.dim1) * static_cast<size_t>(p.dim2);
    Check(text ? p.texts.size() == cells && p.numbers.empty() : p.numbers.size() == cells && p.texts.empty(),
          "array cells do not match its dimensions");
}

// Leaves the dimensions out, so an array that a request resized still has the same shape;
// SameValues compares them.
bool SameShape(const Sim::LibPartParameter& a, const Sim::LibPartParameter& b) {
    return a.name == b.name && a.typeCode == b.typeCode && a.array == b.array;
}

bool SameValues(const Sim::LibPartParameter& a, const Sim::LibPartParameter& b) {
    return SameShape(a, b) && a.dim1 == b.dim1 && a.dim2 == b.dim2 && a.numbers == b.numbers &&
           a.texts == b.texts;
}

// What holds of every element, old or new: it stands on a story, an opening
// in a wall, a library-part element on a loaded part, parameters of their kind.
void CheckStanding(const Sim::Element& element, size_t parts) {
    const API_Element& record = element.record;
    const API_ElemTypeID type = record.header.typeID;
    Check(Sim::GetStories().Find(record.header.floorInd) != nullptr,
          "element on a story that does not exist");
    if (type == API_WindowID || type == API_DoorID) {
        const API_Guid& owner = type == API_WindowID ? record.window.owner : record.door.owner;
        const Sim::Element* wall = Sim::GetDatabase().Find(owner);
        Check(wall != nullptr && wall->record.header.typeID == API_WallID, "opening without its wall");
    }
    if (HasLibraryPart(type)) {
        const Int32 libInd = LibIndOf(record);
        // Library indices count from 1: with 3 parts loaded, 1 to 3 pass while 0 and 4 fail. The
        // lower bound is tested first, so a negative index does not reach the cast.
        Check(libInd >= 1 && static_cast<size_t>(libInd) <= parts,
              "element of a library part that is not loaded");
    }
    for (const Sim::LibPartParameter& p : element.params)
        CheckParameterShape(p);
}

void CheckElement(const Sim::Element& element, const Sim::Element& before, size_t parts) {
    Check(element.record.header.typeID == before.record.header.typeID, "element changed its type");
    CheckStanding(element, parts);
    // The lengths must agree before the loop, which indexes both lists with one i.
    Check(element.params.size() == before.params.size(), "element's parameter list changed its length");
    for (size_t i = 0; i < element.params.size(); ++i)
        Check(SameShape(element.params[i], before.params[i]), "element's parameter changed its name or kind");
}

// The caller passes one set through a whole pass over the elements; insert reports false for an id
// already in it. Elements without user data, or with another platform sign, are left out.
void CheckBimIdUnique(const Sim::Element& element, std::set<std::string>& bimIds) {
    if (element.hasUserData && element.userData.platformSign == GS_WIN_PLATFORM_SIGN) {
        const std::string bimId(element.userData.bytes.begin(), element.userData.bytes.end());
        Check(bimIds.insert(bimId).second, "two elements carry one Bim id");
    }
}

void CheckToolDefaults(size_t parts) {
    for (const auto& entry : Sim::GetToolbox().defaults) {
        const Sim::ToolDefaults& defaults = entry.second;
        for (const Sim::LibPartParameter& p : defaults.params)
            CheckParameterShape(p);
        // Defaults of tools without a library part, or without parameters, are not compared with a
        // part.
        if (!HasLibraryPart(static_cast<API_ElemTypeID>(entry.first)) || defaults.params.empty())
            continue;
        // The defaults hold the parameters of the part they name, changed in value only.
        const Int32 libInd = LibIndOf(defaults.record);
        const Sim::LibPart* part = Sim::GetLibraries().Part(libInd);
        Check(part != nullptr && static_cast<size_t>(libInd) <= parts,
              "tool defaults of a part that is not loaded");
        Check(part->parameters.size() == defaults.params.size(), "tool defaults with another parameter list");
        for (size_t i = 0; i < defaults.params.size(); ++i)
            Check(SameShape(part->parameters[i], defaults.params[i]),
                  "tool default parameter of another kind");
    }
}

} // namespace

bool SameElement(const Sim::Element& a, const Sim::Element& b) {
    // Comparing raw bytes counts padding too, so records with equal fields can still differ.
    if (std::memcmp(&a.record, &b.record, sizeof(API_Element)) != 0 || a.hasUserData != b.hasUserData ||
        a.userData.bytes != b.userData.bytes || a.params.size() != b.params.size())
        return false;
    for (size_t i = 0; i < a.params.size(); ++i) {
        if (!SameValues(a.params[i], b.params[i]))
            return false;
    }
    // The sizes are compared before memcmp, which could otherwise read past the shorter vector; an
    // empty one is skipped because its data() may be null.
    return a.polygon.coords.size() == b.polygon.coords.size() && a.polygon.pends == b.polygon.pends &&
           (a.polygon.coords.empty() || std::memcmp(a.polygon.coords.data(), b.polygon.coords.data(),
                                                    a.polygon.coords.size() * sizeof(API_Coord)) == 0);
}

ProjectSnapshot TakeSnapshot() {
    ProjectSnapshot snapshot;
    // The elements keep the database order, because CheckProjectConsistent pairs old and new by
    // index.
    for (const API_Guid& guid : Sim::GetDatabase().Order())
        snapshot.elements.emplace_back(guid, *Sim::GetDatabase().Find(guid));
    snapshot.parts = Sim::GetLibraries().parts.size();
    snapshot.lowestStory = Sim::GetStories().Lowest();
    snapshot.highestStory = Sim::GetStories().Highest();
    // Kept as a baseline, since blocks may be outstanding before the request starts.
    snapshot.handles = BM::OutstandingHandles();
    snapshot.ptrs = BM::OutstandingPtrs();
    return snapshot;
}

void CheckProjectConsistent(const ProjectSnapshot& before) {
    Sim::Database& database = Sim::GetDatabase();
    const std::vector<API_Guid> order(database.Order().begin(), database.Order().end());
    // Equal counts make before.elements[i] valid for each i in the loop below.
    Check(order.size() == before.elements.size(), "elements created or deleted");
    Check(Sim::GetStories().Lowest() == before.lowestStory &&
              Sim::GetStories().Highest() == before.highestStory,
          "stories changed");
    // Counted now and not taken from the snapshot, so an element may stand on a part the request
    // loaded.
    const size_t parts = Sim::GetLibraries().parts.size();
    std::set<std::string> bimIds;
    for (size_t i = 0; i < order.size(); ++i) {
        Check(order[i] == before.elements[i].first, "elements changed their order");
        const Sim::Element* element = database.Find(order[i]);
        Check(element != nullptr, "listed element not found");
        CheckElement(*element, before.elements[i].second, parts);
        CheckBimIdUnique(*element, bimIds);
    }
    for (const Sim::ChangeRecord& change : Sim::GetUndo().changes)
        Check(change.step >= 0, "element changed outside an undo step");
    CheckToolDefaults(parts);
}

// Has no snapshot to compare with, so a change of type, order or parameter list goes unnoticed
// here.
void CheckProjectSound() {
    Sim::Database& database = Sim::GetDatabase();
    const size_t parts = Sim::GetLibraries().parts.size();
    std::set<std::string> bimIds;
    for (const API_Guid& guid : database.Order()) {
        const Sim::Element* element = database.Find(guid);
        Check(element != nullptr, "listed element not found");
        CheckStanding(*element, parts);
        CheckBimIdUnique(*element, bimIds);
    }
    for (const Sim::ChangeRecord& change : Sim::GetUndo().changes)
        Check(change.step >= 0, "element changed outside an undo step");
    CheckToolDefaults(parts);
}

bool ElementsUnchanged(const ProjectSnapshot& before) {
    Sim::Database& database = Sim::GetDatabase();
    // With equal counts, finding each old GUID also shows that no element was created. The order
    // is not compared.
    if (database.Count() != before.elements.size())
        return false;
    for (const auto& entry : before.elements) {
        const Sim::Element* element = database.Find(entry.first);
        if (element == nullptr || !SameElement(*element, entry.second))
            return false;
    }
    return true;
}

size_t CheckUndoNames(const std::set<std::string>& names) {
    size_t done = 0;
    for (const Sim::UndoStep& step : Sim::GetUndo().steps) {
        // A failed step must bear a known name too, though only those with NoError are counted.
        Check(names.count(step.name) == 1, "undo step of another name");
        if (step.result == NoError)
            ++done;
    }
    return done;
}

size_t CheckUndoGivesBack(const ProjectSnapshot& before, const std::set<std::string>& names) {
    const size_t done = CheckUndoNames(names);
    Sim::Undo& undo = Sim::GetUndo();
    // Undoes step by step until UndoLast gives false; the names and the count were taken before,
    // from the list as the request left it.
    while (undo.UndoLast()) {
    }
    Check(ElementsUnchanged(before), "undoing the steps did not give the elements back");
    return done;
}

void CheckUndoRestores(const ProjectSnapshot& before, size_t expectedSteps) {
    Sim::Undo& undo = Sim::GetUndo();
    size_t done = 0;
    for (const Sim::UndoStep& step : undo.steps) {
        Check(step.name == "Quillane - Update element", "undo step of another name");
        if (step.result == NoError)
            ++done;
    }
    // With an expected count of 2, two steps with NoError pass, however many failed ones stand
    // beside them.
    Check(expectedSteps == static_cast<size_t>(-1) || done == expectedSteps,
          "undo steps do not match the changes the reply names");
    while (undo.UndoLast()) {
    }
    // Compares records and parameters only; ElementsUnchanged also covers the element count, user
    // data and polygon.
    for (const auto& entry : before.elements) {
        const Sim::Element* element = Sim::GetDatabase().Find(entry.first);
        Check(element != nullptr, "undo lost an element");
        Check(std::memcmp(&element->record, &entry.second.record, sizeof(API_Element)) == 0,
              "undo did not give the element's record back");
        Check(element->params.size() == entry.second.params.size(), "undo did not give the parameters back");
        for (size_t i = 0; i < element->params.size(); ++i)
            Check(SameValues(element->params[i], entry.second.params[i]),
                  "undo did not give a parameter back");
    }
}

void CheckNothingOutstanding(const ProjectSnapshot& before) {
    // Fewer than before fails as well as more, so releasing a block that was there before the
    // request shows up too.
    Check(BM::OutstandingHandles() == before.handles, "handles left outstanding");
    Check(BM::OutstandingPtrs() == before.ptrs, "pointers left outstanding");
}

} // namespace FuzzSupport
