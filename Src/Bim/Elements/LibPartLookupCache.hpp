// What one operation learns about the library part of a library index: its
// parent's name, whether it descends from the fixed subtype and its two ids as
// parsed from the host's texts. Many placements of one part then ask the host
// once; the answers are the host's own, and a failed query is no answer: it is
// not kept.
#ifndef LIBPARTLOOKUPCACHE_HPP
#define LIBPARTLOOKUPCACHE_HPP

#include "GSRoot.hpp"
#include "Guid.hpp"
#include "UniString.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Bim {

class LibPartLookupCache {
public:
    // The part's own and parent's ids: the host's texts and what they parse to.
    struct Ids {
        std::string ownText;
        std::string parentText;
        GS::Guid own;
        GS::Guid parent;
    };

    struct Entry {
        std::optional<GS::UniString> parent;
        std::optional<bool> fixedSubtype;
        std::optional<Ids> ids;

        // The parsed ids when the host wrote the same texts as before.
        const Ids* IdsOf(std::string_view ownText, std::string_view parentText) const {
            return ids && ids->ownText == ownText && ids->parentText == parentText ? &*ids : nullptr;
        }
    };

    // Live only while the libraries don't change: for one operation.
    Entry& Of(Int32 libInd) { return entries[libInd]; }

private:
    std::unordered_map<Int32, Entry> entries;
};

} // namespace Bim

#endif
