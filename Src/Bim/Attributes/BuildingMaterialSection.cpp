/*
 * Turns the project's building materials into JSON entries and received entries back into building
 * materials. Export reads each used material from the host, writes its texts, numbers, pen colours
 * and references, and reports the referenced fill and surface to the handler. Import reads an
 * entry into a ReceivedMaterial through the MaterialFields table, then moves the values into a
 * host record and asks the handler to create and map it. Fill and surface indexes in an entry are
 * the sender's, so the mappings of both kinds have to be in place before materials are imported.
 */
#include "Bim/Attributes/BuildingMaterialSection.hpp"
#include "Bim/Attributes/AttributeExport.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/AttributeFields.hpp"
#include "Bim/Attributes/AttributeImport.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Attributes/AttributeRecords.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonReaders.hpp"

#include <cstring>

namespace {

constexpr const char* IdKey = "ID";
constexpr const char* Manufacturer = "Manufacturer";
constexpr const char* Description = "Description";
constexpr const char* CutPatternPenColor = "CutPatternPenColor";
constexpr const char* CutPatternBackgroundColor = "CutPatternBackgroundColor";
constexpr const char* CutPatternOrientation = "CutPatternOrientation";
constexpr const char* SurfaceIndex = "SurfaceIndex";

constexpr const char* ProjectOrigin = "PROJECTORIGIN";
constexpr const char* ElementOrigin = "ELEMENTORIGIN";
constexpr const char* FitToSkin = "FITTOSKIN";

// Values other than 0 and 1 are written as FITTOSKIN, so 2 makes the round trip through
// OrientationOf unchanged, while 5 would come back as 2.
const char* OrientationText(Int32 orientation) {
    switch (orientation) {
    case 0:
        return ProjectOrigin;
    case 1:
        return ElementOrigin;
    default:
        return FitToSkin;
    }
}

// The comparison is exact and case-sensitive. PROJECTORIGIN and any text not known here give 0, so
// an unknown orientation does not refuse the entry.
Int32 OrientationOf(const char* text) {
    if (std::strcmp(text, ElementOrigin) == 0)
        return 1;
    if (std::strcmp(text, FitToSkin) == 0)
        return 2;
    return 0;
}

// A pen whose colour the handler cannot give leaves the key out of the entry; the export goes on
// without it.
void AddPenColor(const AttributeHandler& handler, Int16 pen, Json::Value& entry, const char* key) {
    Json::Value color(Json::objectValue);
    if (handler.GetPenColorJSON(static_cast<unsigned short>(pen), color) == StatusOk)
        entry[key] = color;
}

// A received building material: the record and what its fields bring beside it.
struct ReceivedMaterial {
    // Lets rows of the field table name members of API_BuildingMaterialType directly, beside
    // members of ReceivedMaterial itself.
    static constexpr auto Part = &API_Attribute::buildingMaterial;
    explicit ReceivedMaterial(const AttributeHandler& handler) : handler(handler) {}

    const AttributeHandler& handler;
    API_Attribute record = {};
    GS::UniString name;
    // These buffers start uninitialised and hold text only after the field table has been read
    // successfully, so nothing may use them before that.
    char idText[JsonCStringSize], descriptionText[JsonCStringSize], manufacturerText[JsonCStringSize],
        orientationText[JsonCStringSize];
    Int32 oldFill = 0, oldSurface = 0, oldIndex = 0;
    short cutFillPen = 0, backgroundPen = 0;
};

// A pen colour, read as the pen nearest to it.
template <short ReceivedMaterial::*Pen>
StatusCode ReadPen(const Json::Value& entry, const char* key, ReceivedMaterial& received) {
    return received.handler.ReadColorToPen(entry, key, received.*Pen);
}

using Field = FieldRow<ReceivedMaterial>;
// The reader and the writer share this table. GetBuildingMaterialsJSON sets names, texts,
// references and pens by hand, and leaves the connection priority and the five physical values to
// WriteFields.
constexpr Field MaterialFields[] = {
    Field::Of<ReadName, &ReceivedMaterial::name>(AttributeKeys::Name),
    Field::Of<GetJsonCString, &ReceivedMaterial::idText>(IdKey),
    Field::Of<GetJsonCString, &ReceivedMaterial::descriptionText>(Description),
    Field::Of<GetJsonCString, &ReceivedMaterial::manufacturerText>(Manufacturer),
    Field::Of<ReadJsonInt, &API_BuildingMaterialType::connPriority>("ConnectionPriority"),
    Field::Of<ReadJsonInt, &ReceivedMaterial::oldFill>(AttributeKeys::CutPatternID),
    Field::With(CutPatternPenColor, ReadPen<&ReceivedMaterial::cutFillPen>),
    Field::With(CutPatternBackgroundColor, ReadPen<&ReceivedMaterial::backgroundPen>),
    Field::Of<GetJsonCString, &ReceivedMaterial::orientationText>(CutPatternOrientation),
    Field::Of<ReadJsonInt, &ReceivedMaterial::oldSurface>(SurfaceIndex),
    Field::Of<GetJsonReal, &API_BuildingMaterialType::thermalConductivity>("ThermalConductivity"),
    Field::Of<GetJsonReal, &API_BuildingMaterialType::density>("Density"),
    Field::Of<GetJsonReal, &API_BuildingMaterialType::heatCapacity>("HeatCapacity"),
    Field::Of<GetJsonReal, &API_BuildingMaterialType::embodiedEnergy>("EmbodiedEnergy"),
    Field::Of<GetJsonReal, &API_BuildingMaterialType::embodiedCarbon>("EmbodiedCarbon"),
    Field::Of<ReadJsonInt, &ReceivedMaterial::oldIndex>(AttributeKeys::Index),
};

constexpr AttributeCreation Creation = {"Info: Building Material import success: '%s' #%d -> %d",
                                        "Warning: Building Material is exist: '%s' #%d -> %d", false, true};

} // namespace

StatusCode BuildingMaterialSection::GetBuildingMaterialsJSON(AttributeHandler& handler,
                                                             Json::Value& buildingMaterials) {
    return ForEachUsed(
        handler, AttributeKind::BuildingMaterial, "GetBuildingMaterialsJSON",
        [&](AttributeHandler::Index index) {
            API_Attribute material = {};
            GS::UniString name, id, manufacturer, description;
            // The host writes the texts through these pointers, so they must point to live strings
            // before ReadAttribute is called.
            material.buildingMaterial.id = &id;
            material.buildingMaterial.manufacturer = &manufacturer;
            material.buildingMaterial.description = &description;
            if (StatusCode status =
                    ReadAttribute(API_BuildingMaterialID, index, "GetBuildingMaterialsJSON", material, name))
                return status;
            const API_BuildingMaterialType& record = material.buildingMaterial;
            const std::string utf8Name = Utf8(name);
            Json::Value entry(Json::objectValue);
            entry[AttributeKeys::Index] = static_cast<Int32>(index);
            entry[AttributeKeys::Name] = utf8Name;
            entry[IdKey] = Utf8(id);
            entry[Manufacturer] = Utf8(manufacturer);
            entry[Description] = Utf8(description);
            WriteFields(MaterialFields, material, entry);
            entry[AttributeKeys::CutPatternID] = record.cutFill;
            // The entry carries only the fill's index, so the handler is told of the fill as well;
            // the surface below is treated the same way.
            handler.AddFill(record.cutFill);
            AddPenColor(handler, record.cutFillPen, entry, CutPatternPenColor);
            AddPenColor(handler, record.cutFillBackgroundPen, entry, CutPatternBackgroundColor);
            entry[CutPatternOrientation] = OrientationText(record.cutFillOrientation);
            entry[SurfaceIndex] = record.cutSurface;
            handler.AddSurface(record.cutSurface);
            Log("Info: Building Material export success: '%s' #%d", Utf8(name).c_str(),
                static_cast<int>(index));
            buildingMaterials.append(entry);
            return StatusOk;
        });
}

StatusCode BuildingMaterialSection::ImportBuildingMaterials(AttributeHandler& handler,
                                                            const Json::Value& section) {
    // Each entry is read and created in one go, so materials of earlier entries are already in the
    // project when a later entry is refused.
    return ImportEachEntry(section, "Error: BuildingMaterials section is not an array.",
                           [&](const Json::Value& entry) { return ImportBuildingMaterial(handler, entry); });
}

StatusCode BuildingMaterialSection::ImportBuildingMaterial(AttributeHandler& handler,
                                                           const Json::Value& entry) {
    ReceivedMaterial received(handler);
    if (StatusCode status =
            ReadEntry(entry, "Error: Building Material is not a json object.", MaterialFields, received))
        return status;

    // The texts go to the host as the same characters they were sent as.
    GS::UniString id(received.idText, CC_UTF8), manufacturer(received.manufacturerText, CC_UTF8),
        description(received.descriptionText, CC_UTF8);
    API_Attribute& material = received.record;
    API_BuildingMaterialType& record = material.buildingMaterial;
    material.header.typeID = API_BuildingMaterialID;
    SetRecordName(material.header, received.name);
    // The record holds pointers to these local strings, so they have to live until CreateAndMap
    // has returned.
    record.id = &id;
    record.manufacturer = &manufacturer;
    record.description = &description;
    // oldFill is an index of the sending project; the handler turns it into one of this project.
    record.cutFill = static_cast<Int16>(handler.GetFillIndexOrEmpty(received.oldFill));
    record.cutFillPen = received.cutFillPen;
    record.cutFillBackgroundPen = received.backgroundPen;
    record.cutFillOrientation = OrientationOf(received.orientationText);
    // A surface without a mapping is not an error: cutSurface and showUncutLines keep the zeros of
    // the empty record. If old index 7 maps to 12, cutSurface becomes 12 and showUncutLines true;
    // a mapping to 0 gives 0 and false.
    if (const AttributeHandler::Index* surface =
            handler.Map(AttributeKind::Surface).GetPtr(received.oldSurface)) {
        record.cutSurface = static_cast<Int16>(*surface);
        record.showUncutLines = *surface != 0;
    }
    AttributeDefHolder holder;
    return handler.CreateAndMap(AttributeKind::BuildingMaterial, Creation, material, &holder.defs,
                                received.name, received.oldIndex);
}
