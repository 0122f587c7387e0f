// Writing request values into host GDL parameter records.
#ifndef LIBPARTGDLPARAMS_HPP
#define LIBPARTGDLPARAMS_HPP

#include "Json/JsonGdlParameter.hpp"

#include "ACAPinc.h"

#include <string>

// The first record whose name equals the name byte for byte, or nullptr.
API_AddParType* FindGdlParam(API_AddParType** params, const char* name);
// A record's name as a C text (the field need not end with a NUL).
std::string GdlParamName(const API_AddParType& param);
// Whether the value is of the parameter's kind (a text for a text, a number for
// any other simple parameter, rows of texts or numbers for an array of that
// kind); when it is not, a warning names the parameter, which keeps its value.
bool GdlParamAccepts(const API_AddParType& param, const JsonGdlParameter& value);
// Sets a simple text parameter from UTF-8.
void SetGdlParamText(API_AddParType& param, const char* utf8);
// Replaces an array parameter's block by the rows, short rows filled up
// (`extended` tells whether one was); false, with the parameter unchanged,
// when the table is beyond the bounds or the block can't be had.
bool SetGdlParamTextArray(API_AddParType& param, const std::vector<std::vector<std::string>>& rows,
                          bool& extended);
bool SetGdlParamNumberArray(API_AddParType& param, const std::vector<std::vector<double>>& rows,
                            bool& extended);

#endif
