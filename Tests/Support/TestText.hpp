// What tests read back: JSON texts, command-log lines and report lines.
#ifndef TESTTEXT_HPP
#define TESTTEXT_HPP

#include "Core/CommandLog.hpp"
#include "SimOutput.hpp"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace TestSupport {

// The text as JSON; a text that doesn't parse fails the test.
inline Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, value)) << text;
    return value;
}

inline std::string CompactJson(const Json::Value& value) {
    return Json::FastWriter().write(value);
}

inline std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const GS::UniString& line : CommandLog())
        lines.push_back(line.ToCStr(CC_Default).Str());
    return lines;
}

inline std::vector<std::string> ReportLines() {
    std::vector<std::string> lines;
    for (const Sim::ReportLine& report : Sim::GetOutput().reports)
        lines.push_back(report.text);
    return lines;
}

} // namespace TestSupport

#endif
