// Writing request values into host GDL parameter records.
#ifndef LIBPARTPARAMETERS_HPP
#define LIBPARTPARAMETERS_HPP

#include "Json/JsonGdlParameter.hpp"

#include "ACAPinc.h"

#include <string>

// The first record whose name equals the name byte for byte, or nullptr.
API_AddParType* FindParameter(API_AddParType** params, const char* name);
// A record's name as a C text (the field need not end with a NUL).
std::string RecordName(const API_AddParType& param);
// Sets a simple text parameter from UTF-8.
void SetParameterText(API_AddParType& param, const char* utf8);
// Replaces an array parameter's block by the rows, short rows filled up
// (`extended` tells whether one was); false when the block can't be had.
bool SetTextArray(API_AddParType& param, const std::vector<std::vector<std::string>>& rows, bool& extended);
bool SetNumberArray(API_AddParType& param, const std::vector<std::vector<double>>& rows, bool& extended);

#endif
