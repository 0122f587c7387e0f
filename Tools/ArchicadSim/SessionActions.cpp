#include "SessionActions.hpp"
#include "MotionActions.hpp"
#include "SelectAction.hpp"

#include "SimSelection.hpp"

#include <cstdio>
#include <sstream>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

struct SessionAction {
    const char* name;
    const char* form;
    const char* description;
    bool (*run)(const Arguments& arguments, std::string& outcome);
};

// Adding an action is adding a row.
const SessionAction Actions[] = {
    {"select", "@select all|TYPE|id BIMID|none",
     "selects every element, the elements of one type (Wall, Slab, Floor, Ceiling, Roof, Door, Window, "
     "Object, Lamp; any letter case), adds the element carrying the Bim id, or empties the selection",
     SelectAction},
    {"move", "@move DX DY", "moves the selected elements by DX and DY millimetres", MoveAction},
    {"rotate", "@rotate DEGREES X Y",
     "rotates the selected elements counter-clockwise by DEGREES about the point X Y (millimetres)",
     RotateAction},
};

} // namespace

bool RunSessionAction(const std::string& line, const char* programName) {
    std::istringstream words(line.substr(1));
    std::string name;
    words >> name;
    Arguments arguments;
    for (std::string word; words >> word;)
        arguments.push_back(word);
    for (const SessionAction& action : Actions) {
        if (name != action.name)
            continue;
        std::string outcome;
        bool done = action.run(arguments, outcome);
        std::fprintf(stderr, "%s: @%s: %s%s\n", programName, action.name, done ? "" : "not done, ",
                     outcome.c_str());
        if (!done)
            std::fprintf(stderr, "%s: usage: %s\n", programName, action.form);
        return done;
    }
    std::fprintf(stderr, "%s: unknown action '@%s', skipped\n", programName, name.c_str());
    return false;
}

std::string ExpandRequestLine(const std::string& line) {
    static const std::string Placeholder = "@SELECTED@";
    size_t at = line.find(Placeholder);
    if (at == std::string::npos || Sim::GetSelection().items.empty())
        return line;
    const std::string guid = APIGuidToString(Sim::GetSelection().items.front().guid).ToCStr(CC_UTF8).Str();
    std::string expanded = line;
    for (; at != std::string::npos; at = expanded.find(Placeholder, at + guid.size()))
        expanded.replace(at, Placeholder.size(), guid);
    return expanded;
}

std::string SessionActionsUsage() {
    std::string usage;
    for (const SessionAction& action : Actions)
        usage += "  " + std::string(action.form) + "\n      " + action.description + "\n";
    return usage;
}
