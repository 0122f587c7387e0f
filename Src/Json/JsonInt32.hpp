// Whole numbers that the host keeps in 32 bits. The JSON library throws when
// it converts a number beyond that range; documents refuse such a number
// with a report line instead.
#ifndef JSONINT32_HPP
#define JSONINT32_HPP

#include "Core/StatusCode.hpp"

#include <json/json.h>

// Whether a JSON number converts to a 32-bit integer (reals truncated toward
// zero); no other kind does.
bool FitsInt32(const Json::Value& number);
// Reports the member by name and gives the format error.
StatusCode ReportNotInt32(const char* name);

#endif
