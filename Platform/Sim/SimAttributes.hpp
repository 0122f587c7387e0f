// The project's attribute tables of the simulated ARCHICAD: per type a 1-based
// table of slots (a deleted attribute leaves its slot empty) and a name index.
#ifndef SIMATTRIBUTES_HPP
#define SIMATTRIBUTES_HPP

#include "SimHost.hpp"
#include "APIdefs_Attributes.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Sim {

struct StoredAttribute {
    // Pointer members are never kept: the host answers into the caller's own.
    API_Attribute record;
    GS::UniString name;
    GS::UniString id, manufacturer, description;
    std::vector<API_LinetypeItem> dashItems;
    std::vector<API_FillLine> fillLines;
    std::vector<double> fillLineLengths;
    std::vector<API_CWallComponent> skins;
    std::vector<API_CWallLineComponent> lines;
    // A surface's texture file: reading the surface hands the caller a new location of it.
    std::string texturePath;
};

class Attributes : public Piece {
public:
    // Puts a pen at its index; pens are numbered, not named.
    void SetPen(API_AttributeIndex index, double red, double green, double blue);
    // A new attribute of the record's type at the next index; 0 when the name is taken.
    API_AttributeIndex Add(const API_Attribute& record, const GS::UniString& name);
    API_AttributeIndex Add(StoredAttribute attribute);
    bool Delete(API_AttrTypeID type, API_AttributeIndex index);
    // Empties the table of the type, indexes included.
    void Clear(API_AttrTypeID type);

    StoredAttribute* Find(API_AttrTypeID type, API_AttributeIndex index);
    // 0 when no attribute of the type has the name.
    API_AttributeIndex FindByName(API_AttrTypeID type, const GS::UniString& name) const;
    // The highest index in use or deleted.
    API_AttributeIndex Count(API_AttrTypeID type) const;
    // Slots up to the index exist (empty ones count as deleted).
    void Reserve(API_AttrTypeID type, API_AttributeIndex count);
    // Renames the attribute; false when another one has the name.
    bool Rename(API_AttrTypeID type, API_AttributeIndex index, const GS::UniString& name);

    static bool IsValidType(Int32 type) { return type >= API_PenID && type <= API_LastAttributeID; }

private:
    struct Table {
        std::vector<std::optional<StoredAttribute>> slots; // slot 0 unused
        std::unordered_map<GS::UniString, API_AttributeIndex> byName;
    };
    Table& TableOf(API_AttrTypeID type) { return tables[type]; }
    const Table& TableOf(API_AttrTypeID type) const { return tables[type]; }

    Table tables[API_LastAttributeID + 1];
};

Attributes& GetAttributes();

} // namespace Sim

#endif
