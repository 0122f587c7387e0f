// What the simulated ARCHICAD shows the user: report window, text windows,
// alerts and the debugger output, kept for tests to read.
#ifndef SIMOUTPUT_HPP
#define SIMOUTPUT_HPP

#include "SimHost.hpp"
#include "APIdefs_Database.h"
#include "APIdefs_Errors.h"

#include <string>
#include <vector>

namespace Sim {

struct ReportLine {
    std::string text;
    bool withDialog;
};

struct TextWindow {
    API_WindowTypeID typeID;
    API_Guid userRefId;
    Int32 userRefCon;
    std::u16string title;
    std::u16string fileName;
    std::string text;
};

struct Alert {
    short kind;
    std::string title, largeText, smallText, button;
};

class Output : public Piece {
public:
    std::vector<ReportLine> reports;
    std::vector<std::string> debugLines;
    std::vector<TextWindow> windows;
    std::vector<Alert> alerts;
    // When set, reports and debugger lines are also written to standard error.
    bool echo = false;

    void Report(const std::string& text, bool withDialog);
    void Debug(const std::string& text);
    TextWindow* FindWindow(const API_WindowInfo& identity);
};

Output& GetOutput();

} // namespace Sim

#endif
