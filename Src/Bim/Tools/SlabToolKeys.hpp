// Members of the slab tool's JSON: the capture and the replacements.
#ifndef SLABTOOLKEYS_HPP
#define SLABTOOLKEYS_HPP

namespace SlabToolKeys {

constexpr const char* SelectedSlab = "SelectedSlab";
// Spelt as the web platform spells it.
constexpr const char* UniqeId = "UniqeId";
constexpr const char* CapturedStruct = "CapturedStruct";
constexpr const char* ReplacementStructs = "ReplacementStructs";
constexpr const char* CompositeIndex = "CompositeIndex";
constexpr const char* Profile = "Profile";
constexpr const char* StartPoint = "p";
constexpr const char* EndPoint = "q";
constexpr const char* X = "X";
constexpr const char* Y = "Y";
constexpr const char* Verb = "verb";
constexpr const char* Timestamp = "timestamp";

} // namespace SlabToolKeys

#endif
