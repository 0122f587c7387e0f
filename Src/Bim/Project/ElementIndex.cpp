#include "Bim/Project/ElementIndex.hpp"

#include <utility>

template <class Kind> void ElementIndex::Insert(Table<Kind>& table, const Kind& element) {
    const GS::Guid& key = element.GetBimId();
    allElements.byId.Add(key, &element);
    table.byId.Add(key, &element);
}

void ElementIndex::Clear() {
    allElements.byId.Clear();
    walls.byId.Clear();
    slabs.byId.Clear();
    roofs.byId.Clear();
    openings.byId.Clear();
    objects.byId.Clear();
    addedWalls.clear();
    elements = Bim::BimElements();
}

void ElementIndex::Fill(Bim::BimElements&& collected) {
    Clear();
    elements = std::move(collected);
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
    if (wall.GetBimId().IsNull())
        return;
    addedWalls.push_back(wall);
    Insert(walls, addedWalls.back());
}
