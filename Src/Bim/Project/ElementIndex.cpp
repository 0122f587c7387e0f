/*
 * Builds lookup tables from Bim id text to element, storing an accepted element twice: its common
 * part in a table shared by all kinds, and the whole of it in the table of its own kind. Filling
 * from a model and adding a single wall both end in Insert, but only filling also demands that the
 * id was read from the host.
 */
#include "Bim/Project/ElementIndex.hpp"

ElementIndex::ElementIndex(const Bim::BimElements& elements) {
    Fill(elements, false);
}

template <class Kind>
void ElementIndex::Insert(GS::HashTable<GS::UniString, Kind>& table, const Kind& element) {
    GS::UniString key = element.GetBimId().ToUniString();
    allElements.Add(key, static_cast<const Bim::BimElement&>(element));
    table.Add(key, element);
}

void ElementIndex::Clear() {
    allElements.Clear();
    walls.Clear();
    slabs.Clear();
    roofs.Clear();
    openings.Clear();
    objects.Clear();
}

void ElementIndex::Fill(const Bim::BimElements& elements, bool clear) {
    if (clear)
        Clear();
    auto indexKind = [this](const auto& array, auto& table) {
        for (const auto& element : array) {
            if (!element.GetBimId().IsNull() && element.GetGuidState() == Bim::GuidRead)
                Insert(table, element);
        }
    };
    indexKind(elements.walls, walls);
    indexKind(elements.slabs, slabs);
    indexKind(elements.roofs, roofs);
    indexKind(elements.openings, openings);
    indexKind(elements.objects, objects);
}

void ElementIndex::Add(const Bim::BimElementWall& wall) {
    if (!wall.GetBimId().IsNull())
        Insert(walls, wall);
}
