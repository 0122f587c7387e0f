/*
 * Builds the JSON replies by joining fixed text around a message. The status code is the index
 * into the message table, so the table's order must follow the codes.
 */
#include "Core/StatusJson.hpp"

namespace {

const char* const StatusMessages[] = {
    nullptr,
    "object library download error",
    "libpart handling error",
    "toolbox setting error",
    "object settings dialog error",
    "parameter change error",
    "json format error",
    "element list error",
    "missing uuid error",
    "request error",
    "element database error",
    "selection error",
    "attribute error",
    "memory full",
    "missing json value",
};

constexpr StatusCode StatusMessageCount = sizeof(StatusMessages) / sizeof(StatusMessages[0]);

} // namespace

// The message is inserted as it stands, so it must need no JSON escaping.
std::string ErrorJson(const char* message) {
    return std::string("{\"status\":\"ERR\",\"message\":\"") + message + "\"}";
}

std::string StatusJson(StatusCode status) {
    if (status == StatusOk)
        return "{\"status\":\"OK\"}";
    return ErrorJson(status < StatusMessageCount ? StatusMessages[status] : "unknown error");
}
