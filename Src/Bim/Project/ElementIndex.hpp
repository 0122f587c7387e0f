// The building model's elements found by their Bim id: all of them by their
// common part, and each kind in its own table. The index keeps the elements it
// is filled with; its tables point into them.
#ifndef ELEMENTINDEX_HPP
#define ELEMENTINDEX_HPP

#include "Bim/Elements/BimElements.hpp"

#include "Guid.hpp"
#include "HashTable.hpp"

#include <deque>

class ElementIndex {
public:
    // One kind's elements by Bim id; the first element of an id stays.
    template <class Kind> class Table {
    public:
        const Kind* GetPtr(const GS::Guid& id) const {
            const Kind* const* found = byId.GetPtr(id);
            return found != nullptr ? *found : nullptr;
        }
        bool IsEmpty() const { return byId.IsEmpty(); }
        // Calls visit(element) for each element, in no particular order.
        template <class Visit> void ForEach(Visit&& visit) const {
            for (const auto& entry : byId)
                visit(*entry.second);
        }

    private:
        friend class ElementIndex;
        // Flat: a whole project's elements are indexed without a node each.
        GS::HashTable<GS::Guid, const Kind*> byId;
    };

    ElementIndex() = default;
    ElementIndex(const ElementIndex&) = delete;
    ElementIndex& operator=(const ElementIndex&) = delete;

    // Takes the elements over, in place of those it held. Indexes only elements
    // whose Bim id was read from the host element: one stamped during this
    // operation is not yet known to the web platform.
    void Fill(Bim::BimElements&& collected);
    // A wall just created, whatever the state of its Bim id.
    void Add(const Bim::BimElementWall& wall);

    const Table<Bim::BimElement>& AllElements() const { return allElements; }
    const Table<Bim::BimElementWall>& Walls() const { return walls; }
    const Table<Bim::BimElementSlab>& Slabs() const { return slabs; }
    const Table<Bim::BimElementRoof>& Roofs() const { return roofs; }
    const Table<Bim::BimElementOpening>& Openings() const { return openings; }
    const Table<Bim::BimElementObject>& Objects() const { return objects; }

private:
    template <class Kind> void Insert(Table<Kind>& table, const Kind& element);
    void Clear();

    // Neither moves an element while the tables point into it.
    Bim::BimElements elements;
    std::deque<Bim::BimElementWall> addedWalls;

    Table<Bim::BimElement> allElements;
    Table<Bim::BimElementWall> walls;
    Table<Bim::BimElementSlab> slabs;
    Table<Bim::BimElementRoof> roofs;
    Table<Bim::BimElementOpening> openings;
    Table<Bim::BimElementObject> objects;
};

#endif
