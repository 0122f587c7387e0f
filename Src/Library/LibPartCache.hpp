// The library parts that requests of this run have loaded, with the
// subcategory the web platform gave each.
#ifndef LIBPARTCACHE_HPP
#define LIBPARTCACHE_HPP

#include "Array.hpp"
#include "GSRoot.hpp"

struct LibPartSubcategory {
    Int32 libInd;
    char subcategory[92];
};

// Records are only ever appended; tests empty it through ClearLibPartCache.
GS::Array<LibPartSubcategory>& LibPartCache();
void ClearLibPartCache();

// Appends a record unless the library index has one; the first subcategory stays.
void RememberLibPart(Int32 libInd, const char* subcategory);
const LibPartSubcategory* FindLibPart(Int32 libInd);

#endif
