#include "SimSelectors.hpp"
#include "SimFaults.hpp"
#include "APIdefs_Errors.h"

#include <map>

namespace Sim {

namespace {
// A local static is built on first use, so registrations work whatever the order of static
// initialisation across files.
std::map<Int32, SelectorHandler>& Handlers() {
    static std::map<Int32, SelectorHandler> handlers;
    return handlers;
}
} // namespace

SelectorRegistration::SelectorRegistration(Int32 code, SelectorHandler handler) {
    Handlers()[code] = std::move(handler);
}

SelectorHandler ReplaceSelector(Int32 code, SelectorHandler handler) {
    SelectorHandler previous = Handlers()[code];
    Handlers()[code] = std::move(handler);
    return previous;
}

std::string SelectorName(Int32 code) {
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i)
        name[i] = static_cast<char>((static_cast<UInt32>(code) >> (24 - 8 * i)) & 0xFF);
    return name;
}

std::vector<Int32> RegisteredSelectors() {
    std::vector<Int32> codes;
    for (const auto& entry : Handlers())
        codes.push_back(entry.first);
    return codes;
}

GSErrCode DispatchSelector(Int32 code, void* par1, void* par2, void* par3, void* par4) {
    if (GSErrCode err = CheckFault(SelectorName(code).c_str()))
        return err;
    auto it = Handlers().find(code);
    if (it == Handlers().end())
        return APIERR_BADPARS;
    return it->second(par1, par2, par3, par4);
}

} // namespace Sim
