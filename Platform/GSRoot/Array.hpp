// The platform's ordered container; misuse throws the platform's exception.
#ifndef GSARRAY_HPP
#define GSARRAY_HPP

#include "GSException.hpp"
#include "GSRoot.hpp"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace GS {

// A thin layer over std::vector that adds range checks to indexed access. Iterators are the
// vector's own and go unchecked, and a Push or Insert that makes the storage grow invalidates
// references and iterators taken before it.
template <class T> class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items(items) {}

    void Push(const T& item) { items.push_back(item); }
    void Push(T&& item) { items.push_back(std::move(item)); }
    // An index equal to the size is accepted and appends, which is why this uses CheckInsert and
    // not Check.
    void Insert(UIndex index, const T& item) {
        CheckInsert(index);
        items.insert(items.begin() + index, item);
    }
    void Delete(UIndex index) {
        Check(index);
        items.erase(items.begin() + index);
    }
    void Clear() { items.clear(); }
    // Growing adds value-initialized items (zero for numbers); shrinking drops items from the end.
    void SetSize(USize size) { items.resize(size); }
    // Room for `capacity` items without a move of those held.
    void SetCapacity(USize capacity) { items.reserve(capacity); }

    USize GetSize() const { return static_cast<USize>(items.size()); }
    bool IsEmpty() const { return items.empty(); }

    T& operator[](UIndex index) {
        Check(index);
        return items[index];
    }
    const T& operator[](UIndex index) const {
        Check(index);
        return items[index];
    }
    T& GetFirst() { return (*this)[0]; }
    // On an empty array GetSize() - 1 wraps to 4294967295, which Check rejects, so the call throws
    // just as GetFirst does.
    T& GetLast() { return (*this)[GetSize() - 1]; }
    const T& GetFirst() const { return (*this)[0]; }
    const T& GetLast() const { return (*this)[GetSize() - 1]; }

    bool Contains(const T& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
    // The order of items that compare equal is not kept.
    void Sort() { std::sort(items.begin(), items.end()); }
    template <class Less> void Sort(Less less) { std::sort(items.begin(), items.end(), less); }

    bool operator==(const Array& other) const { return items == other.items; }

    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    // The index is unsigned, so a negative number passed in arrives as a huge one and fails this
    // single test.
    void Check(UIndex index) const {
        if (index >= items.size())
            throw OutOfRangeException("GS::Array index out of range");
    }
    void CheckInsert(UIndex index) const {
        if (index > items.size())
            throw OutOfRangeException("GS::Array insert position out of range");
    }

    std::vector<T> items;
};

} // namespace GS

#endif
