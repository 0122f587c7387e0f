/*
 * Turns a line beginning with '@' into one call from a table of actions, and fills the selected
 * element's GUID into request lines. An action gets the words after its name and reports through a
 * bool and an outcome text, which RunSessionAction prints on standard error. The actions share the
 * simulator's state: what @select leaves selected is what ExpandRequestLine reads later, and a
 * fault armed by @fail waits for a later host call. The usage text is built from the same table.
 */
#include "SessionActions.hpp"
#include "ClearAction.hpp"
#include "MotionActions.hpp"
#include "SelectAction.hpp"
#include "UndoAction.hpp"

#include "APIdefs_Errors.h"
#include "SimFaultPoints.hpp"
#include "SimFaults.hpp"
#include "SimSelection.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// An APIERR_ name, or a number as C reads it (decimal, 0x hexadecimal, a
// sign) that fits in 32 bits, such as 0x81060001, -2130313215 or 2.
bool ReadErrorCode(const std::string& text, GSErrCode& code) {
    if (Sim::ErrorCodeByName(text, code))
        return true;
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number look out of range.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 0);
    // The end pointer refuses text without digits and trailing characters, so "12x" fails. The
    // range spans signed and unsigned 32-bit values, since a code may be written either way.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < INT32_MIN || value > UINT32_MAX)
        return false;
    // Going through uint32_t gives both spellings one bit pattern: 0x81060001 and -2130313215 end
    // as the same code.
    code = static_cast<GSErrCode>(static_cast<uint32_t>(value));
    return true;
}

// Which call from now on fails: 1 for the next one, in decimal.
bool ReadCallNumber(const std::string& text, int& nth) {
    // Digits only, because strtoll itself would also take leading blanks and a sign.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < 1 || value > INT32_MAX)
        return false;
    nth = static_cast<int>(value);
    return true;
}

// A name the stand-in never checks would be armed and never fire: refused instead.
bool KnownCall(const std::string& call, std::string& outcome) {
    switch (Sim::FindFaultPoint(call)) {
    case Sim::FaultPointKind::Session:
        return true;
    case Sim::FaultPointKind::StartUp:
        outcome = call + " is called only while the add-on is loaded, before the session";
        return false;
    case Sim::FaultPointKind::Unknown:
        break;
    }
    outcome = "the stand-in knows no host call " + call + " (Tools/ArchicadSim/fail-calls.md lists them)";
    return false;
}

bool Fail(const Arguments& arguments, std::string& outcome) {
    // The call name is checked before the argument count, so an unknown name is reported first;
    // KnownCall has then already written the outcome.
    if (!arguments.empty() && !KnownCall(arguments[0], outcome))
        return false;
    if (arguments.empty() || arguments.size() > 3) {
        outcome = "needs CALL, then at most ERROR and NTH";
        return false;
    }
    const std::string errorText = arguments.size() >= 2 ? arguments[1] : "APIERR_GENERAL";
    GSErrCode error = 0;
    // Zero is refused even when it reads correctly, as the armed call has to return an error.
    if (!ReadErrorCode(errorText, error) || error == 0) {
        outcome = "ERROR '" + errorText + "' is neither an APIERR_ name nor a non-zero 32-bit number";
        return false;
    }
    int nth = 1;
    if (arguments.size() == 3 && !ReadCallNumber(arguments[2], nth)) {
        outcome = "NTH '" + arguments[2] + "' is no call number from 1 to 2147483647";
        return false;
    }
    // NTH counts from 1 but FailNext is given nth - 1: an NTH of 3 is passed as 2, the default of
    // 1 as 0.
    Sim::FailNext(arguments[0], error, 1, nth - 1);
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08X", static_cast<unsigned>(error));
    const std::string which = nth == 1 ? "the next call" : "call " + std::to_string(nth) + " from now";
    outcome = which + " of " + arguments[0] + " fails with " + errorText + " (" + code + ")";
    return true;
}

// One row of the action table. The name is matched exactly, without the '@'; run returns false
// when nothing was done and puts the reason in outcome.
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
    {"fail", "@fail CALL [ERROR] [NTH]",
     "the next call of the host function CALL, or its NTH call from now (1 the next), fails with ERROR "
     "(an APIERR_ name or a number; APIERR_GENERAL without it)",
     Fail},
    {"move", "@move DX DY", "moves the selected elements by DX and DY millimetres", MoveAction},
    {"rotate", "@rotate DEGREES X Y",
     "rotates the selected elements counter-clockwise by DEGREES about the point X Y (millimetres)",
     RotateAction},
    {"clear", "@clear",
     "deletes every element of the project, as the user would; stories and attributes stay", ClearAction},
    {"undo", "@undo", "undoes the newest undo step as the user would, and names it", UndoAction},
};

} // namespace

bool RunSessionAction(const std::string& line, const char* programName) {
    // Drops the '@', so the line must hold at least one character: substr(1) throws on an empty
    // string. Words split at white space, so no argument can contain a blank.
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

std::string ExpandRequestLine(const std::string& line, const char* programName) {
    static const std::string Placeholder = "@SELECTED@";
    size_t at = line.find(Placeholder);
    if (at == std::string::npos)
        return line;
    // Checked only once a placeholder is found, so ordinary requests cause no message.
    if (Sim::GetSelection().items.empty()) {
        std::fprintf(stderr,
                     "%s: @SELECTED@ stands for no element, nothing is selected; the request goes as it is\n",
                     programName);
        return line;
    }
    const std::string guid = APIGuidToString(Sim::GetSelection().items.front().guid).ToCStr(CC_UTF8).Str();
    std::string expanded = line;
    // The search resumes behind the inserted text: with the placeholder at 10 and a GUID of 36
    // characters, it goes on at 46.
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
