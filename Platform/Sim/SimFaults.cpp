#include "SimFaults.hpp"
#include "SimHost.hpp"
#include "APIdefs_Errors.h"
#include "GSException.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Sim {

namespace {

struct Rule {
    GSErrCode error;
    bool throws = false;
    int times; // < 0: every call
    int after;
};

// Looked up by the call's name as it stands: every host call passes here.
struct Faults : Piece {
    std::map<std::string, std::vector<Rule>, std::less<>> rules;
    std::map<std::string, int, std::less<>> calls;
    // The counters by a view of their own key (map nodes stay where they are),
    // hashed: a host call is counted without a walk down the tree.
    std::unordered_map<std::string_view, int*> counters;
    // The counter last found for a name's text by its address: most names are
    // literals, counted without hashing them. The text is compared as well, as a
    // name made for the call may stand where another one stood.
    struct Recent {
        const char* call = nullptr;
        const char* key = nullptr;
        int* counter = nullptr;
    };
    std::array<Recent, 256> recent;
};

Faults& State() {
    return Host::Get().Piece<Faults>();
}

} // namespace

namespace {

int& CounterOf(Faults& state, const char* call) {
    Faults::Recent& recent =
        state.recent[(reinterpret_cast<std::uintptr_t>(call) >> 3) % state.recent.size()];
    if (recent.call == call && std::strcmp(call, recent.key) == 0)
        return *recent.counter;
    const std::string_view name(call);
    auto counter = state.counters.find(name);
    if (counter == state.counters.end()) {
        auto counted = state.calls.emplace(std::string(name), 0).first;
        counter = state.counters.emplace(std::string_view(counted->first), &counted->second).first;
    }
    recent = {call, counter->first.data(), counter->second};
    return *counter->second;
}

} // namespace

GSErrCode CheckFault(const char* call) {
    Faults& state = State();
    ++CounterOf(state, call);
    if (state.rules.empty())
        return NoError;
    auto it = state.rules.find(std::string_view(call));
    if (it == state.rules.end())
        return NoError;
    if (it->second.empty())
        return NoError;
    Rule& rule = it->second.front();
    if (rule.after > 0) {
        --rule.after;
        return NoError;
    }
    GSErrCode error = rule.error;
    bool throws = rule.throws;
    if (rule.times > 0 && --rule.times == 0)
        it->second.erase(it->second.begin());
    if (throws)
        throw GS::GSException(("injected exception in " + std::string(call)).c_str());
    return error;
}

void FailNext(const std::string& call, GSErrCode error, int times, int after) {
    State().rules[call].push_back({error, false, times, after});
}

void FailAlways(const std::string& call, GSErrCode error) {
    // A negative count is never used up, so rules added later for the same call are not reached
    // until ClearFaults.
    State().rules[call].push_back({error, false, -1, 0});
}

void ThrowNext(const std::string& call) {
    State().rules[call].push_back({APIERR_GENERAL, true, 1, 0});
}

void ClearFaults() {
    State().rules.clear();
}

int CallCount(const std::string& call) {
    auto& calls = State().calls;
    auto it = calls.find(call);
    return it == calls.end() ? 0 : it->second;
}

// When the name is unknown, code is left untouched, so check the result before using it.
bool ErrorCodeByName(const std::string& name, GSErrCode& code) {
    struct Entry {
        const char* name;
        GSErrCode code;
    };
#define API_ERROR_ENTRY(errorName, value) {#errorName, errorName},
    static const Entry entries[] = {API_ERROR_CODES(API_ERROR_ENTRY)};
#undef API_ERROR_ENTRY
    for (const Entry& entry : entries) {
        if (name == entry.name) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

} // namespace Sim
