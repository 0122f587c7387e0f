/*
 * Holds the add-on's single shared state, built on the first call of AddOnGlobals, and derives the
 * palette's numeric id from its GUID.
 */
#include "Core/AddOnState.hpp"

#include <cstring>

AddOnState& AddOnGlobals() {
    static AddOnState state;
    return state;
}

const GS::Guid paletteGuid("{e3d072ac-4008-4ba9-ad44-346381f7bd78}");

Int32 ComputePaletteReferenceId(const GS::Guid& guid) {
    // Words in the GUID's memory layout, little-endian as the host reads them.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&guid);
    UInt32 sum = 0;
    for (int word = 0; word < 4; ++word) {
        UInt32 value = 0;
        for (int b = 3; b >= 0; --b)
            value = (value << 8) | bytes[word * 4 + b];
        sum += value;
    }
    return static_cast<Int32>(sum);
}

// Must stay below paletteGuid: within a file, such globals are initialised in order of definition.
const Int32 paletteReferenceId = ComputePaletteReferenceId(paletteGuid);
