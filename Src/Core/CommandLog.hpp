// The add-on's three channels to the user: the report window, the command log
// of the running operation (shown in a text window at its end) and the debugger.
#ifndef COMMANDLOG_HPP
#define COMMANDLOG_HPP

#include "Array.hpp"
#include "UniString.hpp"

#include <string>

#define LOG_PRINTF(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))

// Every text handed to these writers is UTF-8; they convert it once, where it
// leaves for the report window, the text window or the debugger.
//
// A line formatted printf-style into 512 bytes: at most 511 bytes, cut before
// a whole character.
std::string FormatLogLine(const char* format, ...) LOG_PRINTF(1, 2);

namespace LogLine {
// A text of the host or of a request (a name, a GUID's text) as the writers
// take it: whole, in UTF-8, never through the system code page.
std::string Text(const GS::UniString& text);
} // namespace LogLine

// Texts are written unchanged; a '%' in them is no directive.
void ShowReport(const char* text);
void VerboseReport(const char* text);
// The same, formatted printf-style into one line.
void ShowReportF(const char* format, ...) LOG_PRINTF(1, 2);
void VerboseReportF(const char* format, ...) LOG_PRINTF(1, 2);

void DebugLog(const char* format, ...) LOG_PRINTF(1, 2);
void Log(const char* format, ...) LOG_PRINTF(1, 2);
void LogAndReport(const char* format, ...) LOG_PRINTF(1, 2);

void ClearLog();
void LogSeparator();
void LogStart(const GS::UniString& operationName);
void LogSuccess(const GS::UniString& operationName);
void LogFailed(const GS::UniString& operationName);

void ShowCommandLog(const GS::UniString& operationName);
void ShowLogWindow(const GS::UniString& title, const GS::UniString& operationName);

const GS::Array<GS::UniString>& CommandLog();

#endif
