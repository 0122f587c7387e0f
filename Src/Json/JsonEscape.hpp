// Text as the contents of a JSON string.
#ifndef JSONESCAPE_HPP
#define JSONESCAPE_HPP

#include <string>

// Quotation mark and reverse solidus get a reverse solidus, control characters
// below U+0020 become escapes; every other byte is copied unchanged.
std::string EscapeJsonString(const std::string& text);

#endif
