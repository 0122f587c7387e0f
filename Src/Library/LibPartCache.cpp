/*
 * Keeps library part records in an array, with a hash table from library index to array position
 * for lookups. Both live for the whole run and must change together: remembering a part adds to
 * both, clearing empties both.
 */
#include "Library/LibPartCache.hpp"

#include "HashTable.hpp"

#include <cstring>

namespace {
// Position of each library index's record.
GS::HashTable<Int32, UIndex>& CacheIndex() {
    static GS::HashTable<Int32, UIndex> index;
    return index;
}
} // namespace

GS::Array<LibPartSubcategory>& LibPartCache() {
    static GS::Array<LibPartSubcategory> cache;
    return cache;
}

void ClearLibPartCache() {
    LibPartCache().Clear();
    CacheIndex().Clear();
}

void RememberLibPart(Int32 libInd, const char* subcategory) {
    if (FindLibPart(libInd) != nullptr)
        return;
    LibPartSubcategory record = {};
    record.libInd = libInd;
    // The record holds 91 bytes; a longer subcategory is cut before a whole UTF-8 character.
    size_t length = subcategory ? std::strlen(subcategory) : 0;
    if (length >= sizeof(record.subcategory)) {
        length = sizeof(record.subcategory) - 1;
        // A two-byte character at bytes 90 and 91 starts with length 91; byte 91 is a continuation
        // byte, so length drops to 90.
        while (length > 0 && (static_cast<unsigned char>(subcategory[length]) & 0xC0) == 0x80)
            --length;
    }
    if (length > 0)
        std::memcpy(record.subcategory, subcategory, length);
    record.subcategory[length] = '\0';
    // The size before the push is the new record's position.
    CacheIndex().Add(libInd, LibPartCache().GetSize());
    LibPartCache().Push(record);
}

const LibPartSubcategory* FindLibPart(Int32 libInd) {
    const UIndex* position = CacheIndex().GetPtr(libInd);
    if (position == nullptr || *position >= LibPartCache().GetSize())
        return nullptr;
    // Points into the array, so a later append may invalidate it.
    return &LibPartCache()[*position];
}
