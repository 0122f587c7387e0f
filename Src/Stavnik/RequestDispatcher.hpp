// The one entry of every request: parsing, the verb table and the
// dispatcher's own replies.
#ifndef REQUESTDISPATCHER_HPP
#define REQUESTDISPATCHER_HPP

#include "Core/StatusCode.hpp"
#include "Requests/RequestContext.hpp"

#include <json/json.h>

#include <string>
#include <vector>

extern const char* const RequestArrivedLine;

// False, and a null root, for text that does not parse (too deep a nesting included).
bool ParseJsonText(const std::string& text, Json::Value& root);
bool ParseJsonText(const char* begin, const char* end, Json::Value& root);

// Fills the response text of the request; failures are response texts too.
// Response texts are UTF-8.
void HandleRequest(const std::string& requestText, std::string& response,
                   const std::string& platformPluginName, const std::string& platformPluginVersion);

// The verbs of the table, in the order they are compared.
std::vector<std::string> ServedVerbs();

struct VerbRow {
    const char* verb;
    RequestOperation operation;
    // False for operations that write the "Request type: " line themselves.
    bool reportsType = true;
};

#endif
