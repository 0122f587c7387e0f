// What one operation learns about the library part of a library index: its
// parent's name and whether it descends from the fixed subtype. Many placements
// of one part then ask the host once; the answers are the host's own, and a
// failed query is no answer: it is not kept.
#ifndef LIBPARTLOOKUPCACHE_HPP
#define LIBPARTLOOKUPCACHE_HPP

#include "GSRoot.hpp"
#include "UniString.hpp"

#include <optional>
#include <unordered_map>

namespace Bim {

class LibPartLookupCache {
public:
    struct Entry {
        std::optional<GS::UniString> parent;
        std::optional<bool> fixedSubtype;
    };

    // Live only while the libraries don't change: for one operation.
    Entry& Of(Int32 libInd) { return entries[libInd]; }

private:
    std::unordered_map<Int32, Entry> entries;
};

} // namespace Bim

#endif
