// GDL parameter values that a request asks a library part or a placed element to take.
#ifndef JSONGDLPARAMETER_HPP
#define JSONGDLPARAMETER_HPP

#include "Core/StatusCode.hpp"

#include "Array.hpp"

#include <json/json.h>

#include <string>
#include <vector>

struct JsonGdlParameter {
    char name[64] = {};
    char text[256] = {};
    double number = 0.0;
    std::vector<std::vector<std::string>> stringRows;
    std::vector<std::vector<double>> numberRows;
};

// Reads the request's "attributeList" for LOAD and LOAD-MODULES; on failure the
// response text is set to the error reply.
StatusCode ParseAttributeList(const Json::Value& request, GS::Array<JsonGdlParameter>& parameters,
                              std::string& response);

// Reads a batch UPDATE item's "attributeList" (texts and numbers only); false
// when the list or an entry is malformed.
bool ReadBatchAttributeList(const Json::Value& attributeList, GS::Array<JsonGdlParameter>& parameters);

#endif
