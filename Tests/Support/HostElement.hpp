// An element's whole record as the host gives it to the add-on.
#ifndef HOSTELEMENT_HPP
#define HOSTELEMENT_HPP

#include "ACAPinc.h"
#include "SimDatabase.hpp"
#include "SimFixtureProject.hpp"
#include "SimLibraries.hpp"

#include <cstring>
#include <vector>

namespace TestSupport {

// A zeroed record when the host has no such element.
inline API_Element HostElement(const API_Guid& guid) {
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    if (ACAPI_Element_Get(&element) != NoError) {
        std::memset(&element, 0, sizeof(element));
    }
    return element;
}

// Adds a part "Child Chair" that derives from the fixture's chair, and places
// it `count` times where the fixture's first object stands.
inline std::vector<API_Guid> PlaceChildChairs(const Sim::FixtureProject& fixture, size_t count) {
    Sim::LibPart child = Sim::GetLibraries().parts[static_cast<size_t>(fixture.chairPart) - 1];
    child.name = u"Child Chair";
    child.guid = GS::Guid("3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A70");
    child.parent = "{3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A63}-{00000000-0000-0000-0000-000000000000}";
    Sim::GetLibraries().parts.push_back(child);
    const Int32 libInd = static_cast<Int32>(Sim::GetLibraries().parts.size());
    std::vector<API_Guid> placed;
    for (size_t i = 0; i < count; ++i) {
        placed.push_back(Sim::GetDatabase().Duplicate(fixture.object));
        Sim::GetDatabase().Find(placed.back())->record.object.libInd = libInd;
    }
    return placed;
}

} // namespace TestSupport

#endif
