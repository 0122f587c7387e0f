// GDL parameter values that a request asks a library part or a placed element to take.
#ifndef JSONGDLPARAMETER_HPP
#define JSONGDLPARAMETER_HPP

#include "Core/StatusCode.hpp"

#include "Array.hpp"

#include <json/json.h>

#include <cstddef>
#include <string>
#include <vector>

// What the request gave: a number (null and booleans included), a text, or
// rows of an array. A value is written only into a parameter of its kind.
enum class GdlValueKind { Number, Text, Array };

struct JsonGdlParameter {
    char name[64] = {};
    char text[256] = {};
    double number = 0.0;
    std::vector<std::vector<std::string>> stringRows;
    std::vector<std::vector<double>> numberRows;
    GdlValueKind kind = GdlValueKind::Number;
};

// Bounds of an array value: the host counts rows and columns in 16 bits, and a
// table's cells are all allocated whatever the request held.
constexpr size_t MaxGdlTableRows = 65535;
constexpr size_t MaxGdlTableColumns = 65535;
constexpr size_t MaxGdlTableCells = 1000000;

// The report line of a table beyond them, naming the parameter.
void ReportGdlTableTooLarge(const char* name);

// Reads the request's "attributeList" for LOAD and LOAD-MODULES; on failure the
// response text is set to the error reply.
StatusCode ParseAttributeList(const Json::Value& request, GS::Array<JsonGdlParameter>& parameters,
                              std::string& response);

// Reads a batch UPDATE item's "attributeList" (texts and numbers only); false
// when the list or an entry is malformed.
bool ReadBatchAttributeList(const Json::Value& attributeList, GS::Array<JsonGdlParameter>& parameters);

#endif
