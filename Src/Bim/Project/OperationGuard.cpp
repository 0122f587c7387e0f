#include "Bim/Project/OperationGuard.hpp"
#include "Core/CommandLog.hpp"

#include "GSException.hpp"

#include <json/json.h>

#include <exception>

// The order matters: jsoncpp's exceptions are std::exceptions, the platform's are not.
void ReportCurrentException() {
    try {
        throw;
    } catch (const Json::Exception& e) {
        LogAndReport("Json::Exception: %s", e.what());
    } catch (const std::exception& e) {
        LogAndReport("Std::Exception: %s", e.what());
    } catch (const GS::GSException& e) {
        LogAndReport("GS::Exception: %s", e.GetMessage());
    } catch (...) {
        LogAndReport("Unknown exception");
    }
}

StatusCode RunFramedOperation(const GS::UniString& name, const std::function<StatusCode()>& body) {
    try {
        LogStart(name);
        StatusCode status = body();
        // A refusal or failure that the body answered is no success either.
        if (status == StatusOk)
            LogSuccess(name);
        else
            LogFailed(name);
        return status;
    } catch (...) {
        try {
            ReportCurrentException();
            LogFailed(name);
        } catch (...) {
            // The log itself failed (memory); the status still tells.
        }
        return StatusUnknownError;
    }
}
