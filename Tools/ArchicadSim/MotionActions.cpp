/*
 * Turns the words of a move or rotate action into numbers and applies them to the current
 * selection. Both actions check the word count, then every number, before touching an element, so
 * a mistyped line changes nothing and leaves its reason in outcome. The words are in millimetres
 * and degrees; the calls into the simulator get metres and radians.
 */
#include "MotionActions.hpp"

#include "SimMotion.hpp"
#include "SimSelection.hpp"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double MetresPerMillimetre = 0.001;
constexpr double RadiansPerDegree = 0.017453292519943295;

// A finite decimal number, the whole word.
bool ReadNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Text after the number, as in "12mm", is refused, and so are "inf", "nan" and "1e999", which
    // strtod accepts but isfinite rejects.
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

bool ReadNumbers(const std::vector<std::string>& arguments, std::vector<double>& values,
                 std::string& outcome) {
    values.assign(arguments.size(), 0.0);
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!ReadNumber(arguments[i], values[i])) {
            outcome = "'" + arguments[i] + "' is no number";
            return false;
        }
    }
    return true;
}

std::vector<API_Guid> Selected() {
    std::vector<API_Guid> guids;
    for (const API_Neig& item : Sim::GetSelection().items)
        guids.push_back(item.guid);
    return guids;
}

std::string Count(size_t count) {
    return std::to_string(count) + (count == 1 ? " selected element" : " selected elements");
}

} // namespace

bool MoveAction(const std::vector<std::string>& arguments, std::string& outcome) {
    std::vector<double> values;
    if (arguments.size() != 2) {
        outcome = "needs DX and DY in millimetres";
        return false;
    }
    if (!ReadNumbers(arguments, values, outcome))
        return false;
    // An empty selection is no error here: the call gets an empty list and the outcome says 0
    // selected elements.
    const std::vector<API_Guid> guids = Selected();
    Sim::MoveElements(guids, values[0] * MetresPerMillimetre, values[1] * MetresPerMillimetre);
    outcome = Count(guids.size()) + " moved by " + arguments[0] + " " + arguments[1] + " mm";
    return true;
}

bool RotateAction(const std::vector<std::string>& arguments, std::string& outcome) {
    std::vector<double> values;
    if (arguments.size() != 3) {
        outcome = "needs DEGREES and the centre X Y in millimetres";
        return false;
    }
    if (!ReadNumbers(arguments, values, outcome))
        return false;
    const std::vector<API_Guid> guids = Selected();
    // With "90 1000 0" the angle becomes about 1.5708 and the centre lies at X 1 m, Y 0 m.
    Sim::RotateElements(guids, values[0] * RadiansPerDegree, values[1] * MetresPerMillimetre,
                        values[2] * MetresPerMillimetre);
    outcome = Count(guids.size()) + " rotated by " + arguments[0] + " degrees about " + arguments[1] + " " +
              arguments[2] + " mm";
    return true;
}
