/*
 * Starts the add-on in-process with verbose reports on, then drops the reports and log lines of
 * the start-up, so a test reads only what follows.
 */
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"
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
    // moduleFolder is still empty on the first call, when HostFixture::SetUp has just reset the
    // host.
    if (!moduleFolder.empty())
        Sim::Host::Reset();
    StartInProcessAddOn();
    AddOnGlobals().verboseMode = true;
    Sim::GetOutput().reports.clear();
    ClearLog();
}

std::vector<std::string> ModelFixture::LogLines() const {
    return TestSupport::LogLines();
}

std::vector<std::string> ModelFixture::ReportTexts() const {
    return TestSupport::ReportLines();
}

bool ModelFixture::Logged(const std::string& line) const {
    std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace TestSupport
