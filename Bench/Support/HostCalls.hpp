// The host calls made during a piece of work, counted by name, so that a
// fair floor can show once, untimed, that it made the host calls of its verb
// as often as the verb did.
#ifndef HOSTCALLS_HPP
#define HOSTCALLS_HPP

#include "Support/HostCallCount.hpp"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace BenchSupport {

using TestSupport::CallsOf;
using TestSupport::CallsSoFar;
using TestSupport::HostCalls;

inline std::string CallText(const HostCalls& calls) {
    std::string text;
    for (const auto& [call, count] : calls)
        text += (text.empty() ? "" : ", ") + call + " " + std::to_string(count);
    return text;
}

// Empty when the floor made each of `fixed` as often as the verb did, and
// any other call no more often than the verb; otherwise what differs. With
// QUILLANE_BENCH_CALLS set, both lists of calls go to standard error.
inline std::string SameHostWork(const HostCalls& verb, const HostCalls& floor,
                                std::initializer_list<const char*> fixed) {
    if (std::getenv("QUILLANE_BENCH_CALLS") != nullptr)
        std::fprintf(stderr, "verb's host calls: %s\nfloor's host calls: %s\n", CallText(verb).c_str(),
                     CallText(floor).c_str());
    auto count = [](const HostCalls& calls, const std::string& call) {
        auto it = calls.find(call);
        return it == calls.end() ? 0 : it->second;
    };
    std::string differs;
    auto note = [&](const std::string& call) {
        differs += (differs.empty() ? "" : ", ") + call + " " + std::to_string(count(verb, call)) +
                   " by the verb, " + std::to_string(count(floor, call)) + " by the floor";
    };
    for (const char* call : fixed) {
        if (count(verb, call) != count(floor, call) || count(verb, call) == 0)
            note(call);
    }
    for (const auto& [call, made] : floor) {
        bool listed = false;
        for (const char* name : fixed)
            listed = listed || call == name;
        if (!listed && made > count(verb, call))
            note(call);
    }
    return differs.empty() ? "" : "the floor's host calls differ from the verb's: " + differs;
}

} // namespace BenchSupport

#endif
