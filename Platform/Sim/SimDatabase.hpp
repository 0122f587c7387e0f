// The project's element database of the simulated ARCHICAD.
#ifndef SIMDATABASE_HPP
#define SIMDATABASE_HPP

#include "SimHost.hpp"
#include "APIdefs_Database.h"
#include "APIdefs_Elements.h"
#include "APIdefs_Memo.h"
#include "SimLibraries.hpp"

#include <cstdint>
#include <list>
#include <memory>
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
    // The GDL parameters of a library-part element, in the memo's order.
    std::vector<LibPartParameter> params;
    // What the element-list filters test.
    bool editable = true;
    bool onVisibleLayer = true;
};

// The polygon parts of a memo as the host keeps them (parts without a handle stay empty).
MemoPolygon PolygonFromMemo(const API_ElementMemo& memo);

// One call of ACAPI_Element_Change as the host received it.
struct ChangeCall {
    API_Guid guid;
    API_Element mask;
    UInt64 memoMask;
};

class Database : public Piece {
public:
    using GuidList = std::list<API_Guid>;

    // A new element of the type, without notification (as the API creates it).
    API_Guid Create(API_ElemTypeID type);
    // A new element with the record's fields (its head GUID is replaced), the
    // polygon and the parameters; a window or door joins the wall it names.
    API_Guid Create(const API_Element& record, MemoPolygon polygon = {},
                    std::vector<LibPartParameter> params = {});
    // A copy of the element with its user data, without notification.
    API_Guid Duplicate(const API_Guid& source);
    Element* Find(const API_Guid& guid);
    // The element, for a change: the undo journal keeps what it replaces.
    Element* Modify(const API_Guid& guid);
    bool Remove(const API_Guid& guid);
    // Puts an element back as it was (none: removes it), outside the journal.
    void Restore(const API_Guid& guid, const Element* state);
    // Every element in creation order, and the elements of one type.
    const GuidList& Order() const { return order; }
    const GuidList& OfType(API_ElemTypeID type) const;
    // The windows and doors whose owner is the wall, in creation order. An
    // opening's owner is read from its record at the first question after the
    // opening was created or taken for a change.
    std::vector<API_Guid> WallOpenings(const API_Guid& wall, API_ElemTypeID type);
    size_t Count() const { return index.Size(); }

    bool suspendGroups = false;
    API_Coord offset = {0.0, 0.0};
    API_DatabaseInfo currentDatabase = {APIWind_FloorPlanDatabase, 0, APINULLGuid};
    // Every ACAPI_Element_Change call, with its masks.
    std::vector<ChangeCall> changeCalls;

private:
    struct Entry {
        Element element;
        GuidList::iterator inOrder;
        GuidList::iterator inType;
        UInt64 sequence;
    };
    // Which slot holds which element: one flat table probed in place, so that
    // a look-up reads one run of cells, not a chain of nodes over the heap.
    class SlotIndex {
    public:
        static constexpr UInt32 None = UINT32_MAX;
        UInt32 Find(const API_Guid& guid) const;
        // The GUID is not in the table yet.
        void Insert(const API_Guid& guid, UInt32 slot);
        void Erase(const API_Guid& guid);
        size_t Size() const { return count; }

    private:
        enum class State : UInt32 { Empty, Full, Erased };
        struct Cell {
            API_Guid guid;
            UInt32 slot;
            State state;
        };
        static constexpr size_t NoCell = SIZE_MAX;
        size_t Home(const API_Guid& guid) const;
        // The cell holding the GUID, or none.
        size_t Locate(const API_Guid& guid) const;
        void Grow();

        std::vector<Cell> cells;
        // Full cells, and full or erased ones (a probe runs until an empty cell).
        size_t count = 0;
        size_t taken = 0;
    };
    void Insert(const API_Guid& guid, Element element);
    void Erase(const API_Guid& guid, UInt32 slot);
    Entry* EntryOf(const API_Guid& guid);
    void MarkOpening(const API_Guid& guid, API_ElemTypeID type);
    void Unindex(const API_Guid& opening);
    void IndexOwners();

    // An element keeps its place while others come and go: a found element
    // stays where it is. A removed element's slot is taken by a later one.
    std::vector<std::unique_ptr<Entry>> slots;
    std::vector<UInt32> freeSlots;
    SlotIndex index;
    GuidList order;
    std::unordered_map<Int32, GuidList> byType;
    UInt64 nextSequence = 0;
    // Which wall holds which openings, kept up as openings come, change and go.
    std::unordered_map<API_Guid, std::vector<API_Guid>> owners;
    std::unordered_map<API_Guid, API_Guid> indexedOwner;
    std::vector<API_Guid> openingsToIndex;
};

Database& GetDatabase();

} // namespace Sim

#endif
