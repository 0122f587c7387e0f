// The building model's elements found by their Bim id text: all of them by
// their common part, and each kind in its own table.
#ifndef ELEMENTINDEX_HPP
#define ELEMENTINDEX_HPP

#include "Bim/Elements/BimElements.hpp"

#include "HashTable.hpp"
#include "UniString.hpp"

class ElementIndex {
public:
    ElementIndex() = default;
    explicit ElementIndex(const Bim::BimElements& elements);

    // Indexes only elements whose Bim id was read from the host element: one
    // stamped during this operation is not yet known to the web platform.
    void Fill(const Bim::BimElements& elements, bool clear);
    // A wall just created, whatever the state of its Bim id.
    void Add(const Bim::BimElementWall& wall);

    const GS::HashTable<GS::UniString, Bim::BimElement>& AllElements() const { return allElements; }
    const GS::HashTable<GS::UniString, Bim::BimElementWall>& Walls() const { return walls; }
    const GS::HashTable<GS::UniString, Bim::BimElementSlab>& Slabs() const { return slabs; }
    const GS::HashTable<GS::UniString, Bim::BimElementRoof>& Roofs() const { return roofs; }
    const GS::HashTable<GS::UniString, Bim::BimElementOpening>& Openings() const { return openings; }
    const GS::HashTable<GS::UniString, Bim::BimElementObject>& Objects() const { return objects; }

private:
    // The first element of a key stays in every table.
    template <class Kind> void Insert(GS::HashTable<GS::UniString, Kind>& table, const Kind& element);
    void Clear();

    GS::HashTable<GS::UniString, Bim::BimElement> allElements;
    GS::HashTable<GS::UniString, Bim::BimElementWall> walls;
    GS::HashTable<GS::UniString, Bim::BimElementSlab> slabs;
    GS::HashTable<GS::UniString, Bim::BimElementRoof> roofs;
    GS::HashTable<GS::UniString, Bim::BimElementOpening> openings;
    GS::HashTable<GS::UniString, Bim::BimElementObject> objects;
};

#endif
