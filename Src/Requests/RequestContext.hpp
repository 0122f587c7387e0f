// What a verb's row gets of its request, and the signature every row has.
#ifndef REQUESTCONTEXT_HPP
#define REQUESTCONTEXT_HPP

#include "Core/StatusCode.hpp"

#include <json/json.h>

#include <string>

// What an operation gets of its request.
struct RequestContext {
    const Json::Value& request;
    const std::string& platformPluginName;
    const std::string& platformPluginVersion;
};

// Writes its success text into `response`; a non-zero status is answered with
// its StatusJson instead.
using RequestOperation = StatusCode (*)(const RequestContext& context, std::string& response);

#endif
