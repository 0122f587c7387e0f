// Fault injection: any host call can be made to fail with a chosen code.
// Calls are named as the add-on sees them: "ACAPI_Element_Get", "BMAllocateHandle",
// a selector's four characters ("GLIB"), "IO::File::Open", "ShellExecuteExW", ...
#ifndef SIMFAULTS_HPP
#define SIMFAULTS_HPP

#include "GSRoot.hpp"

#include <string>

namespace Sim {

// Counts the call and gives the injected error, or 0.
GSErrCode CheckFault(const char* call);

// The call fails `times` times with `error`, after `after` calls that go through.
void FailNext(const std::string& call, GSErrCode error, int times = 1, int after = 0);
void FailAlways(const std::string& call, GSErrCode error);
// The next call throws the platform's exception instead of returning.
void ThrowNext(const std::string& call);
void ClearFaults();
// How often the call was made since the host was reset.
int CallCount(const std::string& call);

// The code of an ARCHICAD API error by its name ("APIERR_GENERAL").
bool ErrorCodeByName(const std::string& name, GSErrCode& code);

} // namespace Sim

#endif
