/*
 * Writes the used surfaces as JSON entries and brings received entries into the project. One field
 * table drives both directions for the plain material values, while index, name and fill need
 * handling of their own. An import first looks for a surface of the same name and creates one only
 * when there is none. Surfaces refer to fills by index, so export reports the fills it meets to
 * the handler and import translates the received fill index through it.
 */
#include "Bim/Attributes/SurfaceSection.hpp"
#include "Bim/Attributes/AttributeExport.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/AttributeFields.hpp"
#include "Bim/Attributes/AttributeImport.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Attributes/AttributeRecords.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonReaders.hpp"

#include "Location.hpp"

#include <memory>

namespace {

// A received surface: the record and what its fields bring beside it.
struct ReceivedSurface {
    // The rows below name members of API_MaterialType, while the record is a whole API_Attribute;
    // this points to the material part within it.
    static constexpr auto Part = &API_Attribute::material;
    API_Attribute record = {};
    Int32 oldIndex = 0;
    GS::UniString name;
    // The fill index as the sending document numbers it. It is kept apart from the record because
    // it means nothing in this project until ImportSurface translates it.
    Int32 oldFill = 0;
};

// In the order they are read.
using Field = FieldRow<ReceivedSurface>;
// The export passes this table too, but with a bare API_Attribute, which has no ReceivedSurface
// members. That is why GetSurfacesJSON sets index, name and pattern itself.
constexpr Field SurfaceFields[] = {
    Field::Of<ReadJsonInt, &ReceivedSurface::oldIndex>(AttributeKeys::Index),
    Field::Of<ReadName, &ReceivedSurface::name>(AttributeKeys::Name),
    Field::Of<ReadJsonShort, &API_MaterialType::ambientPc>("AmbientReflection"),
    Field::Of<ReadJsonShort, &API_MaterialType::diffusePc>("DiffuseReflection"),
    Field::Of<ReadJsonShort, &API_MaterialType::emissionAtt>("EmissionAttenuation"),
    Field::Of<GetJsonColor, &API_MaterialType::emissionRGB>("EmissionColor"),
    Field::Of<ReadJsonShort, &API_MaterialType::shine>("Shine"),
    Field::Of<GetJsonColor, &API_MaterialType::specularRGB>("SpecularColor"),
    Field::Of<ReadJsonShort, &API_MaterialType::specularPc>("SpecularReflection"),
    Field::Of<GetJsonColor, &API_MaterialType::surfaceRGB>("SurfaceColor"),
    Field::Of<ReadJsonShort, &API_MaterialType::transpPc>("Transparency"),
    Field::Of<ReadJsonShort, &API_MaterialType::transpAtt>("TransparencyAttenuation"),
    Field::Of<ReadJsonInt, &ReceivedSurface::oldFill>(AttributeKeys::SurfacePatternID),
};

// A surface of a taken name is found before it would be made; one that the
// host still answers as existing is logged as imported too.
constexpr AttributeCreation Creation = {"Info: Surface import success: '%s' #%d -> %d",
                                        "Warning: Surface is exist: '%s' #%d -> %d", true, true};
constexpr const char* FoundLine = "Info: Surface is exist: '%s' #%d -> %d";

} // namespace

StatusCode SurfaceSection::GetSurfacesJSON(AttributeHandler& handler, Json::Value& surfaces) {
    return ForEachUsedAttribute(
        handler, AttributeKind::Surface, API_MaterialID, "GetSurfacesJSON",
        [&](AttributeHandler::Index index, API_Attribute& surface, const GS::UniString& name) {
            // The host hands over the texture's location with the surface.
            const std::unique_ptr<IO::Location> texture(surface.material.textureLoc);
            const API_MaterialType& record = surface.material;
            const std::string utf8Name = Utf8(name);
            Json::Value entry(Json::objectValue);
            entry[AttributeKeys::Index] = static_cast<Int32>(index);
            entry[AttributeKeys::Name] = utf8Name;
            WriteFields(SurfaceFields, surface, entry);
            // An ifill of 7 is written as 7 and reported to the handler as used; an ifill of 0 is
            // written as -1, the mark for the empty fill.
            if (record.ifill > 0) {
                entry[AttributeKeys::SurfacePatternID] = record.ifill;
                handler.AddFill(record.ifill);
            } else {
                entry[AttributeKeys::SurfacePatternID] = -1;
            }
            Log("Info: Surface export success: '%s' #%d", Utf8(name).c_str(), static_cast<int>(index));
            surfaces.append(entry);
            return StatusOk;
        });
}

// Fills have to be imported before surfaces, because ImportSurface asks the handler for the new
// index of a received fill.
StatusCode SurfaceSection::ImportSurfaces(AttributeHandler& handler, const Json::Value& section) {
    return ImportEachEntry(section, "Error: Surfaces section is not an array.",
                           [&](const Json::Value& entry) { return ImportSurface(handler, entry); });
}

StatusCode SurfaceSection::ImportSurface(AttributeHandler& handler, const Json::Value& entry) {
    ReceivedSurface received;
    if (StatusCode status = ReadEntry(entry, "Error: Surface is not a json object.", SurfaceFields, received))
        return status;
    API_Attribute& surface = received.record;
    surface.header.typeID = API_MaterialID;
    SetRecordName(surface.header, received.name);
    bool found = false;
    // The search goes by type and name, so both are set on the record beforehand. A surface that
    // is found keeps the project's own settings: the received values are dropped and only the
    // index mapping is used.
    if (StatusCode status = handler.FindAndMap(AttributeKind::Surface, FoundLine, surface, received.name,
                                               received.oldIndex, found))
        return status;
    if (found)
        return StatusOk;
    // If the handler maps the document's fill 12 to 31, the new surface gets 31. This is done only
    // for a surface about to be created, so a found one never touches the fills.
    surface.material.ifill = static_cast<Int16>(handler.GetFillIndexOrEmpty(received.oldFill));
    surface.material.fillCol = -1;
    // Nothing is put into the definitions here, as the received fields all live in the record
    // itself.
    AttributeDefHolder holder;
    return handler.CreateAndMap(AttributeKind::Surface, Creation, surface, &holder.defs, received.name,
                                received.oldIndex);
}
