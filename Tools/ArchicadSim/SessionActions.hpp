// Actions of a session: lines that begin with '@' play what the user or the
// host does between two requests. They are never sent to the add-on; what
// they did, or why they could not, is written on standard error.
#ifndef SESSIONACTIONS_HPP
#define SESSIONACTIONS_HPP

#include <string>

// Runs the action of one line that begins with '@'; false when the line names
// no known action or its arguments don't fit it (the session goes on).
bool RunSessionAction(const std::string& line, const char* programName);

// The request line with each "@SELECTED@" replaced by the GUID text of the
// first selected element (the web page would have it from an earlier reply);
// with nothing selected the line stays as it is, which is said on standard error.
std::string ExpandRequestLine(const std::string& line, const char* programName);

// One line per action for the usage text: its form and what it does.
std::string SessionActionsUsage();

#endif
