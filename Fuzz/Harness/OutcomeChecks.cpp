/*
 * Holds a reply of success against the simulated host: the tool defaults after a load, the stored
 * elements after a batch. Both checks look the part up by its name and then give CheckValues the
 * parameters as they are, as they were, and the request's list. CheckValues replays that list to
 * get the expected values, and a difference ends the run through Check. Input whose result can't
 * be foretold is passed over rather than reported.
 */
#include "Harness/OutcomeChecks.hpp"
#include "Harness/PopulatedProject.hpp"

#include "SimDatabase.hpp"
#include "SimLibraries.hpp"
#include "SimToolbox.hpp"
#include "UniString.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace FuzzSupport {

namespace {

// Wide turns each char into one UTF-16 unit, which gives the right text only for ASCII, so other
// strings are not compared.
bool PlainText(const std::string& text) {
    return text.size() < 200 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The first of several parameters with one name wins. The pointer leads into `params` and lasts
// only while that vector is unchanged; null means no such name.
const Sim::LibPartParameter* FirstNamed(const std::vector<Sim::LibPartParameter>& params,
                                        const std::string& name) {
    for (const Sim::LibPartParameter& p : params) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// Names the fields of a request parameter can't hold whole are not compared.
bool ComparableNames(const Json::Value& list) {
    for (const Json::Value& entry : list) {
        const std::string id = entry["id"].asString();
        // One such name gives up the whole list, since a shortened name could fall on another
        // parameter being compared.
        if (id.size() >= 63 || id.find('\0') != std::string::npos)
            return false;
    }
    return true;
}

// Each parameter the list names holds the last value of its own kind that the
// list gave it, or the value it had: a value of another kind is never written.
// `arraysTaken`: whether an array parameter takes an array value (not compared).
void CheckValues(const std::vector<Sim::LibPartParameter>& params,
                 const std::vector<Sim::LibPartParameter>& before, const Json::Value& list, bool scaleLengths,
                 bool arraysTaken, const char* what) {
    if (!list.isArray() || !ComparableNames(list))
        return;
    // Serves as a set: an id listed twice is checked once, with all its entries replayed in order.
    std::map<std::string, bool> compared;
    for (const Json::Value& entry : list)
        compared.emplace(entry["id"].asString(), true);
    for (auto& name : compared) {
        const Sim::LibPartParameter* p = FirstNamed(params, name.first);
        const Sim::LibPartParameter* b = FirstNamed(before, name.first);
        if (p == nullptr || b == nullptr)
            continue;
        // Starting from the old value means that a parameter given only values of another kind
        // must come out unchanged, its dimensions included.
        Sim::LibPartParameter expected = *b;
        bool known = true;
        for (const Json::Value& entry : list) {
            if (entry["id"].asString() != name.first)
                continue;
            const Json::Value& value = entry["value"];
            // Null and booleans count as numbers: null is expected as 0, true as 1 and false as 0.
            const bool number = value.isNull() || value.isNumeric() || value.isBool();
            if (p->array) {
                // A single value given to an array parameter is expected to leave it as it was;
                // only an array value makes the result unknown.
                if (arraysTaken && value.isArray())
                    known = false;
            } else if (p->typeCode == APIParT_CString) {
                // Once a string that isn't plain has been met, the parameter stays uncompared,
                // even if a plain one follows.
                if (value.isString())
                    known = known && PlainText(value.asString());
                if (value.isString() && known)
                    expected.texts = {Wide(value.asString())};
            } else if (number) {
                double n = value.isNull() ? 0.0 : value.asDouble();
                // A length of 2500 in the request is expected as 2.5 in the project. Numbers are
                // compared without tolerance, so dividing by 1000 here instead could differ in the
                // last bit and raise a false finding.
                if (scaleLengths && p->typeCode == APIParT_Length)
                    n *= 0.001;
                expected.numbers = {n};
            }
        }
        if (known)
            Check(p->numbers == expected.numbers && p->texts == expected.texts && p->dim1 == expected.dim1 &&
                      p->dim2 == expected.dim2,
                  what);
    }
}

// Library indices count from 1, which leaves 0 free to mean that no part has the name. Of parts
// with the same name the first is found.
Int32 IndexNamed(const std::string& name) {
    const auto& parts = Sim::GetLibraries().parts;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].name == Wide(name))
            return static_cast<Int32>(i + 1);
    }
    return 0;
}

} // namespace

void CheckLoadApplied(const Json::Value& request) {
    const Json::Value& object = request["plainIntelligentObject"];
    Sim::Toolbox& toolbox = Sim::GetToolbox();
    const API_ElemTypeID type = toolbox.current.typeID;
    Check(type == API_WindowID || type == API_DoorID || type == API_ObjectID || type == API_LampID,
          "LOAD answered OK without choosing a library-part tool");
    // Exactly one dialog is expected, so the host must be new for this request: a dialog left from
    // an earlier one would fail the check.
    Check(toolbox.settingsDialogs.size() == 1 && toolbox.settingsDialogs[0].typeID == type,
          "LOAD answered OK without opening the tool's settings");
    const Sim::ToolDefaults& defaults = toolbox.Defaults(type);
    // The record keeps the index in a different member for each kind of tool. The type check above
    // makes sure that whatever is not an object or lamp is a window or door, which both use the
    // opening base.
    const Int32 libInd = type == API_ObjectID || type == API_LampID ? defaults.record.object.libInd
                                                                    : defaults.record.door.openingBase.libInd;
    Check(Sim::GetLibraries().Part(libInd) != nullptr, "LOAD answered OK with the defaults on no part");
    const Json::Value& name = object["elementname"];
    if (name.isString() && PlainText(name.asString())) {
        std::string searched = name.asString();
        // "Chair.gsm" is looked up as "Chair", while "Chair.GSM" keeps its ending because the
        // comparison minds case. Batch items get no such trimming.
        if (searched.size() >= 4 && searched.compare(searched.size() - 4, 4, ".gsm") == 0)
            searched.resize(searched.size() - 4);
        Check(IndexNamed(searched) == libInd, "LOAD answered OK with the defaults on another part");
    }
    // The part's own parameters serve as the old values: whatever the request doesn't set must
    // equal what the part itself gives.
    CheckValues(defaults.params, Sim::GetLibraries().Part(libInd)->parameters, request["attributeList"], true,
                true, "LOAD answered OK with a parameter not as the request gave it");
}

// `before` must be taken ahead of the request, as it supplies the old parameter values.
// `outcome.changed` runs parallel to `items`, and the loop stops at the shorter of the two.
void CheckBatchApplied(const Json::Value& items, const BatchOutcome& outcome, const ProjectSnapshot& before) {
    if (!outcome.named)
        return;
    // The last item named as changed decides each element's part.
    std::map<std::string, Json::ArrayIndex> last;
    std::map<std::string, int> changes;
    for (Json::ArrayIndex k = 0; k < items.size() && k < outcome.changed.size(); ++k) {
        if (!outcome.changed[k])
            continue;
        const API_Guid guid = APIGuidFromString(items[k]["archicadId"].asCString());
        Check(Sim::GetDatabase().Find(guid) != nullptr, "an item named as changed names no element");
        // The key is the GUID written back by the API, not the item's own text, so two spellings
        // of one GUID count as the same element.
        last[APIGuidToString(guid).ToCStr().Str()] = k;
        ++changes[APIGuidToString(guid).ToCStr().Str()];
    }
    for (const auto& entry : last) {
        const Json::Value& item = items[entry.second];
        const Sim::Element& element = *Sim::GetDatabase().Find(APIGuidFromString(entry.first.c_str()));
        const API_ElemTypeID type = element.record.header.typeID;
        const Json::Value& name = item["plainIntelligentObject"]["elementname"];
        // If items 0 and 2 both changed one door, only the name in item 2 is compared with the
        // door's part, and the values of neither are.
        if (name.isString() && PlainText(name.asString()) &&
            (type == API_ObjectID || type == API_WindowID || type == API_DoorID)) {
            const Int32 libInd =
                type == API_ObjectID ? element.record.object.libInd : element.record.door.openingBase.libInd;
            Check(IndexNamed(name.asString()) == libInd, "an item named as changed left its element's part");
        }
        // Values are compared where one item alone changed the element.
        if (changes[entry.first] != 1)
            continue;
        // Unlike a load, a batch is checked with lengths unscaled and with array parameters
        // expected to stay as they were, even when an array is given.
        for (const auto& was : before.elements) {
            if (was.first == element.record.header.guid)
                CheckValues(element.params, was.second.params, item["attributeList"], false, false,
                            "an item named as changed has a parameter not as the item gave it");
        }
    }
}

} // namespace FuzzSupport
