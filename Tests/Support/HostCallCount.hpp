// The host calls made during a piece of work, counted by name through the
// stand-in's fault points.
#ifndef HOSTCALLCOUNT_HPP
#define HOSTCALLCOUNT_HPP

#include "SimFaultPoints.hpp"
#include "SimFaults.hpp"

#include <functional>
#include <map>
#include <string>

namespace TestSupport {

using HostCalls = std::map<std::string, int>;

inline HostCalls CallsSoFar() {
    HostCalls calls;
    for (const Sim::FaultPointGroup& group : Sim::FaultPoints()) {
        for (const std::string& call : group.calls)
            calls[call] = Sim::CallCount(call);
    }
    return calls;
}

// Every host call `work` made, with how often.
inline HostCalls CallsOf(const std::function<void()>& work) {
    const HostCalls before = CallsSoFar();
    work();
    HostCalls made;
    for (const auto& [call, count] : CallsSoFar()) {
        auto it = before.find(call);
        const int delta = count - (it == before.end() ? 0 : it->second);
        if (delta != 0)
            made[call] = delta;
    }
    return made;
}

} // namespace TestSupport

#endif
