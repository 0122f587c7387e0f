// The one place where the project operations stop exceptions: every kind is
// logged, reported and turned into the unknown-error status.
#ifndef OPERATIONGUARD_HPP
#define OPERATIONGUARD_HPP

#include "Core/StatusCode.hpp"

#include "UniString.hpp"

#include <functional>

// Runs the body between the "%s Start" frame and the "%s Success" frame, or
// "%s Failed" when its status is not 0. An exception leaving it gives its
// message line with a report, the "%s Failed" frame and StatusUnknownError.
StatusCode RunFramedOperation(const GS::UniString& name, const std::function<StatusCode()>& body);

// Inside a catch block: the exception's line in the log, with a report.
void ReportCurrentException();

#endif
