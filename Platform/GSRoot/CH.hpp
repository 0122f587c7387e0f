// Narrow-text helpers of the platform.
#ifndef GSCH_HPP
#define GSCH_HPP

#include "GSRoot.hpp"

// Position of key in text, or -1; the texts are taken in the given character code.
Int32 CHSearchSubstring(const char* key, const char* text, GS::CaseComparison mode = GS::CaseSensitive,
                        GSCharCode charCode = CC_Default);

#endif
