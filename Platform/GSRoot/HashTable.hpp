// Hashed map of the platform: keeps insertion order, refuses a duplicate key,
// throws on a missing key.
#ifndef GSHASHTABLE_HPP
#define GSHASHTABLE_HPP

#include "GSException.hpp"
#include "GSRoot.hpp"

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace GS {

// The pairs live in a vector in insertion order, and the index maps a key to its position there.
// Both must hold the same keys, and each stored position must match the vector, so any change to
// one needs the matching change to the other.
template <class K, class V, class Hash = std::hash<K>> class HashTable {
public:
    using Pair = std::pair<K, V>;

    // False, and the first value kept, when the key is present already.
    bool Add(const K& key, const V& value) {
        if (index.find(key) != index.end())
            return false;
        // The size before the append is the position the new pair will get, so this line must come
        // before emplace_back.
        index.emplace(key, entries.size());
        entries.emplace_back(key, value);
        return true;
    }
    // Adds or overwrites.
    void Put(const K& key, const V& value) {
        // Overwriting keeps the key at its old place in the order.
        auto it = index.find(key);
        if (it == index.end())
            Add(key, value);
        else
            entries[it->second].second = value;
    }
    bool ContainsKey(const K& key) const { return index.find(key) != index.end(); }
    const V& Get(const K& key) const { return entries[Find(key)].second; }
    V& Get(const K& key) { return entries[Find(key)].second; }
    // Unlike the standard map's operator, this does not add a missing key; it throws through Find.
    V& operator[](const K& key) { return Get(key); }
    const V& operator[](const K& key) const { return Get(key); }
    // Returns null for a missing key instead of throwing. The pointer goes stale when a later Add
    // makes the vector grow or a Delete shifts the entries.
    const V* GetPtr(const K& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    V* GetPtr(const K& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    bool Delete(const K& key) {
        auto it = index.find(key);
        if (it == index.end())
            return false;
        // The position is copied out first, because erasing from the index invalidates the
        // iterator.
        size_t pos = it->second;
        index.erase(it);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pos));
        // Entries behind the gap move down by one, so their positions follow: with A, B, C at 0,
        // 1, 2, deleting A leaves B at 0 and C at 1. The cost grows with the size of the table.
        for (auto& e : index) {
            if (e.second > pos)
                --e.second;
        }
        return true;
    }
    void Clear() {
        entries.clear();
        index.clear();
    }
    USize GetSize() const { return static_cast<USize>(entries.size()); }
    bool IsEmpty() const { return entries.empty(); }

    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    // These iterators allow changing the value in place. The key must be left alone, since the
    // index holds its own copy.
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }

private:
    size_t Find(const K& key) const {
        auto it = index.find(key);
        if (it == index.end())
            throw NoSuchKeyException("GS::HashTable key not found");
        return it->second;
    }

    std::vector<Pair> entries;
    std::unordered_map<K, size_t, Hash> index;
};

} // namespace GS

#endif
