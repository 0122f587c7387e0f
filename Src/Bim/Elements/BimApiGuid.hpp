// The link from one element to another: a wall to its openings, an opening to
// its host wall.
#ifndef BIMAPIGUID_HPP
#define BIMAPIGUID_HPP

#include "APIdefs_Base.h"
#include "Guid.hpp"

#include <cstring>

namespace Bim {

struct BimApiGuid {
    // The other host element.
    API_Guid apiGuid = APINULLGuid;
    // That element's Bim id; null until known.
    GS::Guid bimGuid;
};

// Both 64-bit halves zero.
inline bool IsNullGuid(const API_Guid& guid) {
    UInt64 halves[2];
    std::memcpy(halves, &guid, sizeof(halves));
    return halves[0] == 0 && halves[1] == 0;
}

} // namespace Bim

#endif
