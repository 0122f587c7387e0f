// The project's element database of the simulated ARCHICAD.
#ifndef SIMDATABASE_HPP
#define SIMDATABASE_HPP

#include "SimHost.hpp"
#include "APIdefs_Database.h"
#include "APIdefs_Elements.h"
#include "APIdefs_Memo.h"

#include <unordered_map>
#include <vector>

namespace Sim {

struct UserData {
    Int16 version = 0;
    UInt16 platformSign = 0;
    GSFlags flags = 0;
    std::vector<char> bytes;
};

// An element's polygon as its memo carries it, slot 0 included.
struct MemoPolygon {
    std::vector<API_Coord> coords;
    std::vector<Int32> pends;
    std::vector<API_PolyArc> arcs;
    std::vector<UInt32> vertexIds;
};

struct Element {
    API_Element record;
    bool hasUserData = false;
    UserData userData;
    MemoPolygon polygon;
};

// The polygon parts of a memo as the host keeps them (parts without a handle stay empty).
MemoPolygon PolygonFromMemo(const API_ElementMemo& memo);

class Database : public Piece {
public:
    // A new element of the type, without notification (as the API creates it).
    API_Guid Create(API_ElemTypeID type);
    // A copy of the element with its user data, without notification.
    API_Guid Duplicate(const API_Guid& source);
    Element* Find(const API_Guid& guid);
    const std::vector<API_Guid>& Order() const { return order; }

    bool suspendGroups = false;
    API_Coord offset = {0.0, 0.0};
    API_DatabaseInfo currentDatabase = {APIWind_FloorPlanDatabase, 0, APINULLGuid};

private:
    std::unordered_map<API_Guid, Element> elements;
    std::vector<API_Guid> order;
};

Database& GetDatabase();

} // namespace Sim

#endif
