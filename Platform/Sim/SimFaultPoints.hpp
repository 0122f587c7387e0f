// The host calls that fault injection can make fail, by the names the add-on
// sees (the session action @fail takes them), in the groups the simulated
// program lists them in.
#ifndef SIMFAULTPOINTS_HPP
#define SIMFAULTPOINTS_HPP

#include <string>
#include <vector>

namespace Sim {

struct FaultPointGroup {
    std::string title;
    std::vector<std::string> calls;
    // Calls the host makes only while it loads the add-on, before any session.
    bool atStartUp = false;
};

// Every fault point of the stand-in; the selectors are those registered.
std::vector<FaultPointGroup> FaultPoints();

enum class FaultPointKind { Unknown, StartUp, Session };
FaultPointKind FindFaultPoint(const std::string& call);

} // namespace Sim

#endif
