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
    // Every project has the host's own layer 1 and the standard pen table.
    Attributes();

    // The host's own layer, which every project has and none can delete.
    static constexpr API_AttributeIndex FirstLayer = 1;
    static constexpr API_AttributeIndex StandardPenCount = 255;
    static const char* const FirstLayerName;
    // The colour of a pen (1 to 255) of the standard table, as the host keeps it.
    static API_RGBColor StandardPenColor(API_AttributeIndex pen);

    // Puts a pen at its index; pens are numbered, not named.
    void SetPen(API_AttributeIndex index, double red, double green, double blue);
    // A new attribute of the record's type at the next index; 0 when the name is taken.
    API_AttributeIndex Add(const API_Attribute& record, const GS::UniString& name);
    API_AttributeIndex Add(StoredAttribute attribute);
    // False for a missing attribute and for layer 1.
    bool Delete(API_AttrTypeID type, API_AttributeIndex index);
    // Empties the table of the type, indexes included (layer 1 too: a test
    // that clears the layers builds its own).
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
