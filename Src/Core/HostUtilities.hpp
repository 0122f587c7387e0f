// Small host services that the model's operations use around their work.
#ifndef HOSTUTILITIES_HPP
#define HOSTUTILITIES_HPP

#include "ACAPinc.h"

// A GUID's text in braces: how subtypes and unique ids are compared.
constexpr size_t BracedGuidLength = 38;

GSErrCode GetDatabaseOffset(API_Coord& offset);
// Switches suspend groups on; tells whether it was on before.
void EnsureSuspendGroups(bool& wasOn);
void RestoreSuspendGroups(bool wasOn);
// The null GUID when the text is no GUID.
GS::Guid GuidFromString(const char* text);

#endif
