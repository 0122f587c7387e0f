// Hashed map of the platform: keeps insertion order, refuses a duplicate key,
// throws on a missing key.
#ifndef GSHASHTABLE_HPP
#define GSHASHTABLE_HPP

#include "GSException.hpp"
#include "GSRoot.hpp"

#include <functional>
#include <utility>
#include <vector>

namespace GS {

template <class K, class V, class Hash = std::hash<K>> class HashTable {
public:
    using Pair = std::pair<K, V>;

    // False, and the first value kept, when the key is present already.
    bool Add(const K& key, const V& value) {
        if (FindSlot(key) != nullptr)
            return false;
        if ((entries.size() + 1) * 4 > slots.size() * 3)
            Rehash(slots.empty() ? 8 : slots.size() * 2);
        entries.emplace_back(key, value);
        Place(entries.size() - 1);
        return true;
    }
    // Adds or overwrites.
    void Put(const K& key, const V& value) {
        if (V* present = GetPtr(key))
            *present = value;
        else
            Add(key, value);
    }
    bool ContainsKey(const K& key) const { return FindSlot(key) != nullptr; }
    const V& Get(const K& key) const { return entries[Find(key)].second; }
    V& Get(const K& key) { return entries[Find(key)].second; }
    V& operator[](const K& key) { return Get(key); }
    const V& operator[](const K& key) const { return Get(key); }
    const V* GetPtr(const K& key) const {
        const Slot* slot = FindSlot(key);
        return slot == nullptr ? nullptr : &entries[*slot - 1].second;
    }
    V* GetPtr(const K& key) {
        const Slot* slot = FindSlot(key);
        return slot == nullptr ? nullptr : &entries[*slot - 1].second;
    }
    bool Delete(const K& key) {
        const Slot* slot = FindSlot(key);
        if (slot == nullptr)
            return false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*slot - 1));
        // The entries after it moved down: the index is laid out again.
        Rehash(slots.size());
        return true;
    }
    void Clear() {
        entries.clear();
        slots.clear();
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
    // An open-addressed index of entry positions (plus one; 0 is a free
    // slot): every key is held once, in its entry.
    using Slot = size_t;

    size_t Find(const K& key) const {
        const Slot* slot = FindSlot(key);
        if (slot == nullptr)
            throw NoSuchKeyException("GS::HashTable key not found");
        return *slot - 1;
    }
    const Slot* FindSlot(const K& key) const {
        if (slots.empty())
            return nullptr;
        const size_t mask = slots.size() - 1;
        for (size_t at = Home(key) & mask;; at = (at + 1) & mask) {
            if (slots[at] == 0)
                return nullptr;
            if (entries[slots[at] - 1].first == key)
                return &slots[at];
        }
    }
    // Spread, so that keys hashed to themselves (small integers) don't gather.
    static size_t Home(const K& key) {
        return static_cast<size_t>((static_cast<unsigned long long>(Hash()(key)) * 0x9E3779B97F4A7C15ull) >>
                                   32);
    }
    void Place(size_t position) {
        const size_t mask = slots.size() - 1;
        size_t at = Home(entries[position].first) & mask;
        while (slots[at] != 0)
            at = (at + 1) & mask;
        slots[at] = position + 1;
    }
    void Rehash(size_t size) {
        slots.assign(size, 0);
        for (size_t position = 0; position < entries.size(); ++position)
            Place(position);
    }

    std::vector<Pair> entries;
    std::vector<Slot> slots;
};

} // namespace GS

#endif
