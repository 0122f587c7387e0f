#include "Harness/InjectedFault.hpp"

#include "SimFaults.hpp"

#include "APIdefs_Errors.h"

namespace FuzzSupport {

namespace {

// Calls of the library-part verbs whose failure must end in a clean refusal.
// The bridge's own calls are left out (without them there is no reply at all),
// and so are releases and the add-on's own resources, which the add-on can't
// do without.
const char* const Calls[] = {
    "ACAPI_LibPart_Search",
    "ACAPI_LibPart_GetParams",
    "ACAPI_LibPart_Get",
    "ACAPI_Element_Get",
    "ACAPI_Element_GetMemo",
    "ACAPI_Element_Change",
    "ACAPI_Element_GetDefaults",
    "ACAPI_Element_ChangeDefaults",
    "ACAPI_CallUndoableCommand",
    "BMAllocateHandle",
    "BMReallocHandle",
    "BMAllocatePtr",
    "STBX",
    "CLPS",
    "GLIB",
    "SLIB",
    "RLIB",
    "ISSG",
    "SUSP",
    "IO::Location::IsLegalInNativeFileSystem",
    "IO::Folder::CreateFolder",
    "IO::File::Open",
};
constexpr size_t CallCount = sizeof(Calls) / sizeof(Calls[0]);

} // namespace

InjectedFault TakeFault(const uint8_t*& data, size_t& size) {
    return TakeFault(data, size, Calls, CallCount);
}

InjectedFault TakeFault(const uint8_t*& data, size_t& size, const char* const* calls, size_t count) {
    InjectedFault fault;
    if (size == 0 || data[0] < 0x80 || count == 0)
        return fault;
    fault.call = calls[(data[0] & 0x1F) % count];
    fault.after = (data[0] >> 5) & 3;
    size_t used = 1;
    if (fault.after == 3 && size >= 3) {
        fault.after = 3 + (data[1] | (data[2] << 8));
        used = 3;
    }
    data += used;
    size -= used;
    return fault;
}

std::string FaultLead(size_t index, int after) {
    const int code = 0x80 | static_cast<int>(index & 0x1F);
    if (after < 3)
        return std::string(1, static_cast<char>(code | (after << 5)));
    const int rest = after - 3;
    return {static_cast<char>(code | (3 << 5)), static_cast<char>(rest & 0xFF),
            static_cast<char>((rest >> 8) & 0xFF)};
}

void Arm(const InjectedFault& fault) {
    if (!fault.call.empty())
        Sim::FailNext(fault.call, APIERR_GENERAL, 1, fault.after);
}

} // namespace FuzzSupport
