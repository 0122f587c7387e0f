// A host call that fails during a fuzz input, so that the failure paths of the
// verbs are fuzzed too: an input whose first byte is 0x80 or more names one
// call of a table (low five bits) and how many of its calls go through first
// (next two bits: 0 to 2; 3: the two bytes after it, low byte first, give the
// count less 3, so that any call of a long pass can fail); those bytes are then
// taken off the input.
#ifndef INJECTEDFAULT_HPP
#define INJECTEDFAULT_HPP

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport {

struct InjectedFault {
    std::string call; // empty: none
    int after = 0;
};

InjectedFault TakeFault(const uint8_t*& data, size_t& size);
// The same with a table of calls of the target's own.
InjectedFault TakeFault(const uint8_t*& data, size_t& size, const char* const* calls, size_t count);
// The leading bytes that make call `index` of a table fail after `after` calls.
std::string FaultLead(size_t index, int after);
// Arms the fault in the simulated host built for this input.
void Arm(const InjectedFault& fault);

} // namespace FuzzSupport

#endif
