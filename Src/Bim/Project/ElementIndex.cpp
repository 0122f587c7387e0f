#include "Bim/Project/ElementIndex.hpp"

#include <utility>

template <class Kind> void ElementIndex::Insert(Table<Kind>& table, const Kind& element) {
    const GS::Guid& key = element.GetBimId();
    allElements.byId.emplace(key, &element);
    table.byId.emplace(key, &element);
}

void ElementIndex::Clear() {
    allElements.byId.clear();
    walls.byId.clear();
    slabs.byId.clear();
    roofs.byId.clear();
    openings.byId.clear();
    objects.byId.clear();
    addedWalls.clear();
    elements = Bim::BimElements();
}

void ElementIndex::Fill(Bim::BimElements&& collected) {
    Clear();
    elements = std::move(collected);
    size_t count = 0;
    elements.ForEachKind([&count](const auto& array, const char*) { count += array.GetSize(); });
    allElements.byId.reserve(count);
    auto indexKind = [this](const auto& array, auto& table) {
        table.byId.reserve(array.GetSize());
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
