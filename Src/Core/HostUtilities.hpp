// Small host services that the model's operations use around their work.
#ifndef HOSTUTILITIES_HPP
#define HOSTUTILITIES_HPP

#include "ACAPinc.h"

#include <string>

// A GUID's text in braces: how subtypes and unique ids are compared.
constexpr size_t BracedGuidLength = 38;

GSErrCode GetDatabaseOffset(API_Coord& offset);
// The element's head, cleared first; a failure is logged.
GSErrCode GetElementHead(const API_Guid& guid, API_Elem_Head& head);
// Switches suspend groups on; tells whether it was on before.
void EnsureSuspendGroups(bool& wasOn);
void RestoreSuspendGroups(bool wasOn);
// The null GUID when the text is no GUID; only its first 38 characters are read.
GS::Guid GuidFromString(const char* text);
// The same of a text of `length` characters that need not end in a null.
GS::Guid GuidFromString(const char* text, size_t length);
// The GUID's text as the host writes it (36 characters, upper-case digits),
// in UTF-8 without a detour through the host's strings.
std::string GuidUtf8(const API_Guid& guid);

#endif
