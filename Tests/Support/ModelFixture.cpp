#include "Support/ModelFixture.hpp"
#include "Core/CommandLog.hpp"
#include "SimOutput.hpp"
#include "Core/AddOnState.hpp"

#include <algorithm>

namespace TestSupport {

void ModelFixture::SetUp() {
    HostFixture::SetUp();
    Restart();
}

void ModelFixture::Restart() {
    if (!moduleFolder.empty())
        Sim::Host::Reset();
    StartInProcessAddOn();
    AddOnGlobals().verboseMode = true;
    Sim::GetOutput().reports.clear();
    ClearLog();
}

std::vector<std::string> ModelFixture::LogLines() const {
    std::vector<std::string> lines;
    for (const GS::UniString& line : CommandLog())
        lines.push_back(line.ToCStr(CC_Default).Str());
    return lines;
}

std::vector<std::string> ModelFixture::ReportTexts() const {
    std::vector<std::string> texts;
    for (const Sim::ReportLine& report : Sim::GetOutput().reports)
        texts.push_back(report.text);
    return texts;
}

bool ModelFixture::Logged(const std::string& line) const {
    std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace TestSupport
