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

bool PlainText(const std::string& text) {
    return text.size() < 200 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The last value each parameter name is given in an attribute list, of the
// kinds a single value takes.
std::map<std::string, Json::Value> LastValues(const Json::Value& list) {
    std::map<std::string, Json::Value> values;
    if (!list.isArray())
        return values;
    for (const Json::Value& entry : list) {
        if (!entry.isObject() || !entry["id"].isString())
            continue;
        const Json::Value& value = entry["value"];
        if (value.isArray() || value.isObject())
            continue;
        values[entry["id"].asString()] = value;
    }
    return values;
}

const Sim::LibPartParameter* FirstNamed(const std::vector<Sim::LibPartParameter>& params,
                                        const std::string& name) {
    for (const Sim::LibPartParameter& p : params) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// A single value that came in the parameter's own kind holds it now.
void CheckValues(const std::vector<Sim::LibPartParameter>& params, const Json::Value& list, bool scaleLengths,
                 const char* what) {
    for (const auto& entry : LastValues(list)) {
        const Sim::LibPartParameter* p = FirstNamed(params, entry.first);
        if (p == nullptr || p->array)
            continue;
        const Json::Value& value = entry.second;
        if (p->typeCode == APIParT_CString) {
            if (value.isString() && PlainText(value.asString()))
                Check(p->texts.size() == 1 && p->texts[0] == Wide(value.asString()), what);
        } else if (value.isNumeric() || value.isBool() || value.isNull()) {
            double number = value.isNull() ? 0.0 : value.asDouble();
            if (scaleLengths && p->typeCode == APIParT_Length)
                number *= 0.001;
            Check(p->numbers.size() == 1 && p->numbers[0] == number, what);
        }
    }
}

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
    Check(toolbox.settingsDialogs.size() == 1 && toolbox.settingsDialogs[0].typeID == type,
          "LOAD answered OK without opening the tool's settings");
    const Sim::ToolDefaults& defaults = toolbox.Defaults(type);
    const Int32 libInd = type == API_ObjectID || type == API_LampID ? defaults.record.object.libInd
                                                                    : defaults.record.door.openingBase.libInd;
    Check(Sim::GetLibraries().Part(libInd) != nullptr, "LOAD answered OK with the defaults on no part");
    const Json::Value& name = object["elementname"];
    if (name.isString() && PlainText(name.asString())) {
        std::string searched = name.asString();
        if (searched.size() >= 4 && searched.compare(searched.size() - 4, 4, ".gsm") == 0)
            searched.resize(searched.size() - 4);
        Check(IndexNamed(searched) == libInd, "LOAD answered OK with the defaults on another part");
    }
    CheckValues(defaults.params, request["attributeList"], true,
                "LOAD answered OK without the value it gave");
}

void CheckBatchApplied(const Json::Value& items, const BatchOutcome& outcome) {
    if (!outcome.named)
        return;
    // The last item named as changed decides each element's part.
    std::map<std::string, Json::ArrayIndex> last;
    for (Json::ArrayIndex k = 0; k < items.size() && k < outcome.changed.size(); ++k) {
        if (!outcome.changed[k])
            continue;
        const API_Guid guid = APIGuidFromString(items[k]["archicadId"].asCString());
        Check(Sim::GetDatabase().Find(guid) != nullptr, "an item named as changed names no element");
        last[APIGuidToString(guid).ToCStr().Str()] = k;
    }
    for (const auto& entry : last) {
        const Json::Value& item = items[entry.second];
        const Sim::Element& element = *Sim::GetDatabase().Find(APIGuidFromString(entry.first.c_str()));
        const API_ElemTypeID type = element.record.header.typeID;
        const Json::Value& name = item["plainIntelligentObject"]["elementname"];
        if (name.isString() && PlainText(name.asString()) &&
            (type == API_ObjectID || type == API_WindowID || type == API_DoorID)) {
            const Int32 libInd =
                type == API_ObjectID ? element.record.object.libInd : element.record.door.openingBase.libInd;
            Check(IndexNamed(name.asString()) == libInd, "an item named as changed left its element's part");
        }
        CheckValues(element.params, item["attributeList"], false,
                    "an item named as changed lacks a value it gave");
    }
}

} // namespace FuzzSupport
