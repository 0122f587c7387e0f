/*
 * Tests whether a JSON number can be read as a 32-bit integer, and gives the report and status for
 * one that cannot.
 */
#include "Json/JsonInt32.hpp"

#include "Core/CommandLog.hpp"

#include <limits>

bool FitsInt32(const Json::Value& number) {
    switch (number.type()) {
    case Json::intValue:
    case Json::uintValue:
        return number.isInt();
    case Json::realValue: {
        // NaN fails both comparisons.
        const double value = number.asDouble();
        // Both limits are exact as doubles, so 2147483647.0 passes and 2147483647.5 is refused.
        return value >= std::numeric_limits<Json::Int>::min() &&
               value <= std::numeric_limits<Json::Int>::max();
    }
    default:
        return false;
    }
}

StatusCode ReportNotInt32(const char* name) {
    VerboseReportF("Error: %s parameter in json object is malformed, it should be a 32-bit integer.", name);
    return StatusJsonFormatError;
}
