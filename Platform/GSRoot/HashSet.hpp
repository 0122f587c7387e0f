// Hashed set of the platform, iterated in insertion order.
#ifndef GSHASHSET_HPP
#define GSHASHSET_HPP

#include "GSRoot.hpp"

#include <functional>
#include <unordered_set>
#include <vector>

namespace GS {

template <class T, class Hash = std::hash<T>> class HashSet {
public:
    // False when the item is present already.
    bool Add(const T& item) {
        if (!index.insert(item).second)
            return false;
        items.push_back(item);
        return true;
    }
    bool Contains(const T& item) const { return index.find(item) != index.end(); }
    void Clear() {
        items.clear();
        index.clear();
    }
    USize GetSize() const { return static_cast<USize>(items.size()); }
    bool IsEmpty() const { return items.empty(); }

    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::vector<T> items;
    std::unordered_set<T, Hash> index;
};

} // namespace GS

#endif
