// Text as the contents of a JSON string.
#ifndef JSONESCAPE_HPP
#define JSONESCAPE_HPP

#include "Json/JsonText.hpp"

#include <cstddef>
#include <string>

// Quotation mark and reverse solidus get a reverse solidus, control characters
// below U+0020 become escapes; well-formed UTF-8 is copied unchanged, and each
// ill-formed sequence becomes U+FFFD, so a strict JSON reader takes the result.
std::string EscapeJsonString(const std::string& text);
// The same, appended to `out`.
void AppendJsonEscaped(std::string& out, const char* text, size_t size);
void AppendJsonEscaped(JsonText& out, const char* text, size_t size);
// The same without vector instructions, as on a processor that lacks them.
void AppendJsonEscapedPortable(std::string& out, const char* text, size_t size);

#endif
