// Handlers of the host's four-character selector calls (ACAPI_Environment,
// ACAPI_Database, ACAPI_Goodies, ACAPI_Automate, ACAPI_Element_Tool). Each area of
// the simulation registers its own at load time.
#ifndef SIMSELECTORS_HPP
#define SIMSELECTORS_HPP

#include "GSRoot.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Sim {

using SelectorHandler = std::function<GSErrCode(void* par1, void* par2, void* par3, void* par4)>;

struct SelectorRegistration {
    SelectorRegistration(Int32 code, SelectorHandler handler);
};

// Puts another handler in place of the code's, giving back the one it replaced
// (tests put the old one back).
SelectorHandler ReplaceSelector(Int32 code, SelectorHandler handler);

// The code's four characters, as fault injection names the call.
std::string SelectorName(Int32 code);
// The codes that have a handler, in code order.
std::vector<Int32> RegisteredSelectors();
// Runs the handler of the code after the fault check; an unknown code is refused.
GSErrCode DispatchSelector(Int32 code, void* par1, void* par2, void* par3, void* par4);

} // namespace Sim

#endif
