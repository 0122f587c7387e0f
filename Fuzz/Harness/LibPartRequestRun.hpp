// One library-part request of a fuzz input on a freshly populated project,
// and everything that must hold after it whatever the request said.
#ifndef LIBPARTREQUESTRUN_HPP
#define LIBPARTREQUESTRUN_HPP

#include "Harness/InjectedFault.hpp"
#include "Harness/PopulatedProject.hpp"

#include <functional>
#include <string>

namespace FuzzSupport {

// Builds the project, lets `shape` make the request text from the project's
// placed elements, arms the fault, sends the request through the bridge and
// checks the reply, the project, its undo steps and the memory manager.
void RunLibPartRequest(const std::function<std::string(const PopulatedProject&)>& shape,
                       const InjectedFault& fault = {});

} // namespace FuzzSupport

#endif
