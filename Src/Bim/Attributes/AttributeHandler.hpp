// The attribute state of one request: the pen table, the attributes in use by
// an export, and the old-to-new index maps of an import.
#ifndef ATTRIBUTEHANDLER_HPP
#define ATTRIBUTEHANDLER_HPP

#include "Bim/Attributes/AttributeSection.hpp"
#include "Core/StatusCode.hpp"

#include "APIdefs_Attributes.h"
#include "APIdefs_Base.h"
#include "HashSet.hpp"
#include "HashTable.hpp"
#include "UniString.hpp"

#include <json/json.h>

#include <string>

// Angle in radians folded into 0 to pi (a direction and its opposite meet).
void NormalizeAngle(double& angle);

// How one kind's import logs the attribute it made or reused: printf formats
// of the name, the old index (where the kind names it) and the new index, as
// "Info: Fill import success: '%s' #%d -> %d". Some kinds log a reused one
// with the success line too.
struct AttributeCreation {
    const char* imported;
    const char* reused;
    bool reuseIsSuccess;
    bool namesOldIndex;
};

class AttributeHandler {
public:
    // Attribute indexes are as wide as the host's (16-bit before 23, 32-bit from 23).
    using Index = API_AttributeIndex;
    using IndexSet = AttributeIndexSet;
    using IndexMap = GS::HashTable<int, Index>;

    struct ColorAttrib {
        short red;
        short green;
        short blue;
    };
    using PenColorTable = GS::HashTable<short, ColorAttrib>;

    using Kind = AttributeKind;

    // The pen value with all 16 bits set.
    static constexpr unsigned short WindowBackgroundPen = 65535;

    AttributeHandler();
    // With other sections than the add-on's table.
    explicit AttributeHandler(const AttributeSectionSet& sections);

    StatusCode ImportAttributes(const Json::Value& composites, const Json::Value& buildingMaterials,
                                const Json::Value& surfaces, const Json::Value& patterns,
                                const Json::Value& layers, bool modifyComposites);
    StatusCode GetAttributesJSON(Json::Value& attributes);
    // The selected elements of composite structure and their composites'
    // sections, as the reply text; 11 when the selection cannot be read.
    StatusCode GetSelectedComposites(std::string& response);

    // 0 (layers: 1) for an index the import did not map.
    Index GetCompositeIndex(int oldIndex) const;
    Index GetBuildingMaterialIndex(int oldIndex) const;
    Index GetSurfaceIndex(int oldIndex) const;
    Index GetFillIndex(int oldIndex) const;
    Index GetLayerIndex(int oldIndex) const;
    // A received fill reference: the mapped fill, else the empty fill that -1
    // maps to (the sender's fill was not received), else 0.
    Index GetFillIndexOrEmpty(int oldIndex) const;

    // Index 0 and negative indexes are never marked.
    void AddComposite(Index index);
    void AddBuildingMaterial(Index index);
    void AddSurface(Index index);
    void AddFill(Index index);
    void AddLayer(Index index);

    StatusCode LoadPenColors();
    StatusCode FindNearestPen(short red, short green, short blue, short& pen) const;
    StatusCode ReadColorToPen(const Json::Value& parent, const char* key, short& pen) const;
    StatusCode GetPenColorJSON(unsigned short pen, Json::Value& color) const;

    // For the sections: the maps fill while they import, the used sets are
    // what they write. A mapping never replaces the first one of an old index.
    bool AddMapping(Kind kind, int oldIndex, Index newIndex);
    void AddUsed(Kind kind, Index index);
    const IndexMap& Map(Kind kind) const;
    const IndexSet& Used(Kind kind) const;

    // The one find-or-create of every section. The host answers a creation
    // under a taken name with the index of the attribute of that name (its
    // look-up is by hashed name), which is then used unchanged. A refusal of
    // another kind is logged as "Error: ACAPI_Attribute_Create: %s" and gives 3.
    static StatusCode CreateNamed(const AttributeCreation& how, API_Attribute& record, API_AttributeDef* defs,
                                  const GS::UniString& name, int oldIndex);
    static StatusCode CreateNamed(const AttributeCreation& how, API_Attribute& record,
                                  API_AttributeDefExt* defs, const GS::UniString& name, int oldIndex);
    // The same, and the old index mapped to the attribute. Defs: API_AttributeDef
    // or API_AttributeDefExt.
    template <class Defs>
    StatusCode CreateAndMap(Kind kind, const AttributeCreation& how, API_Attribute& record, Defs* defs,
                            const GS::UniString& name, int oldIndex);
    // Looks the record's name up first (on a copy of its head): an attribute
    // found is logged with the format (name, old index, index) and mapped, and
    // `found` is set. "Error: ACAPI_Attribute_Search: #%s" and 3 when the
    // look-up fails.
    StatusCode FindAndMap(Kind kind, const char* foundLine, const API_Attribute& record,
                          const GS::UniString& name, int oldIndex, bool& found);
    // An attribute of the name taken as it is: logged with the format (name,
    // old index, index) and mapped.
    void MapExisting(Kind kind, const char* line, const GS::UniString& name, int oldIndex, Index index);

    const PenColorTable& PenColors() const { return penColors; }
    const Json::Value& DefaultSeparatorLine() const { return defaultSeparatorLine; }
    // The used fills of the empty kind that the last GetAttributesJSON left out;
    // a writer of other fill references (GDL fill parameters) writes -1 for them.
    bool IsEmptyFill(Index index) const { return emptyFills.Contains(index); }

private:
    Index MappedIndex(Kind kind, int oldIndex, Index unmapped) const;
    StatusCode ImportSection(Kind kind, const Json::Value& section, bool modifyComposites);
    StatusCode WriteSection(Kind kind, Json::Value& entries, IndexSet& emptyFills);

    PenColorTable penColors;
    // One used set and one map a kind, in the order of AttributeKind.
    IndexSet used[AttributeKindCount];
    IndexMap maps[AttributeKindCount];
    Json::Value defaultSeparatorLine;
    IndexSet emptyFills;

    AttributeSectionSet sections;
};

#endif
