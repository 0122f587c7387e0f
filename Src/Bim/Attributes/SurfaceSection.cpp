#include "Bim/Attributes/SurfaceSection.hpp"
#include "Bim/Attributes/AttributeExport.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/AttributeImport.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Attributes/AttributeRecords.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonReaders.hpp"

#include "Location.hpp"

#include <memory>

namespace {

constexpr const char* SurfaceColor = "SurfaceColor";
constexpr const char* SpecularColor = "SpecularColor";
constexpr const char* EmissionColor = "EmissionColor";
constexpr const char* AmbientReflection = "AmbientReflection";
constexpr const char* DiffuseReflection = "DiffuseReflection";
constexpr const char* SpecularReflection = "SpecularReflection";
constexpr const char* Transparency = "Transparency";
constexpr const char* TransparencyAttenuation = "TransparencyAttenuation";
constexpr const char* Shine = "Shine";
constexpr const char* EmissionAttenuation = "EmissionAttenuation";

Json::Value ColorJson(const API_RGBColor& color) {
    Json::Value object(Json::objectValue);
    object[AttributeKeys::Red] = static_cast<Int32>(color.f_red * 255.0);
    object[AttributeKeys::Green] = static_cast<Int32>(color.f_green * 255.0);
    object[AttributeKeys::Blue] = static_cast<Int32>(color.f_blue * 255.0);
    object[AttributeKeys::Type] = AttributeKeys::Normal;
    return object;
}

} // namespace

StatusCode SurfaceSection::Import(AttributeHandler& handler, const Json::Value& section, bool) {
    return ImportSurfaces(handler, section);
}

StatusCode SurfaceSection::Write(AttributeHandler& handler, Json::Value& entries, AttributeIndexSet&) {
    return GetSurfacesJSON(handler, entries);
}

StatusCode SurfaceSection::GetSurfacesJSON(AttributeHandler& handler, Json::Value& surfaces) {
    return ForEachUsed(
        handler, AttributeKind::Surface, "GetSurfacesJSON", [&](AttributeHandler::Index index) {
            API_Attribute surface = {};
            GS::UniString name;
            if (StatusCode status = ReadAttribute(API_MaterialID, index, "GetSurfacesJSON", surface, name))
                return status;
            // The host hands over the texture's location with the surface.
            const std::unique_ptr<IO::Location> texture(surface.material.textureLoc);
            const API_MaterialType& record = surface.material;
            const std::string utf8Name = Utf8(name);
            Json::Value entry(Json::objectValue);
            entry[AttributeKeys::Index] = static_cast<Int32>(index);
            entry[AttributeKeys::Name] = utf8Name;
            entry[SurfaceColor] = ColorJson(record.surfaceRGB);
            entry[SpecularColor] = ColorJson(record.specularRGB);
            entry[EmissionColor] = ColorJson(record.emissionRGB);
            entry[AmbientReflection] = record.ambientPc;
            entry[DiffuseReflection] = record.diffusePc;
            entry[SpecularReflection] = record.specularPc;
            entry[Transparency] = record.transpPc;
            entry[TransparencyAttenuation] = record.transpAtt;
            entry[Shine] = record.shine;
            entry[EmissionAttenuation] = record.emissionAtt;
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

StatusCode SurfaceSection::ImportSurfaces(AttributeHandler& handler, const Json::Value& section) {
    return ImportEachEntry(section, "Error: Surfaces section is not an array.",
                           [&](const Json::Value& entry) { return ImportSurface(handler, entry); });
}

StatusCode SurfaceSection::ImportSurface(AttributeHandler& handler, const Json::Value& entry) {
    if (!entry.isObject()) {
        VerboseReport("Error: Surface is not a json object.");
        return StatusJsonFormatError;
    }
    API_Attribute surface = {};
    API_MaterialType& record = surface.material;
    Int32 oldIndex = 0;
    GS::UniString name;
    Int32 oldFill = 0;
    if (StatusCode status = ReadJsonInt(entry, AttributeKeys::Index, oldIndex))
        return status;
    if (StatusCode status = ReadAttributeName(entry, AttributeKeys::Name, name))
        return status;
    if (StatusCode status = ReadJsonShort(entry, AmbientReflection, record.ambientPc))
        return status;
    if (StatusCode status = ReadJsonShort(entry, DiffuseReflection, record.diffusePc))
        return status;
    if (StatusCode status = ReadJsonShort(entry, EmissionAttenuation, record.emissionAtt))
        return status;
    if (StatusCode status = GetJsonColor(entry, EmissionColor, record.emissionRGB))
        return status;
    if (StatusCode status = ReadJsonShort(entry, Shine, record.shine))
        return status;
    if (StatusCode status = GetJsonColor(entry, SpecularColor, record.specularRGB))
        return status;
    if (StatusCode status = ReadJsonShort(entry, SpecularReflection, record.specularPc))
        return status;
    if (StatusCode status = GetJsonColor(entry, SurfaceColor, record.surfaceRGB))
        return status;
    if (StatusCode status = ReadJsonShort(entry, Transparency, record.transpPc))
        return status;
    if (StatusCode status = ReadJsonShort(entry, TransparencyAttenuation, record.transpAtt))
        return status;
    if (StatusCode status = ReadJsonInt(entry, AttributeKeys::SurfacePatternID, oldFill))
        return status;

    surface.header.typeID = API_MaterialID;
    SetRecordName(surface.header, name);
    API_Attr_Head found = surface.header;
    GSErrCode err = ACAPI_Attribute_Search(&found);
    if (err == NoError) {
        Log("Info: Surface is exist: '%s' #%d -> %d", Utf8(name).c_str(), oldIndex,
            static_cast<int>(found.index));
        handler.AddMapping(AttributeKind::Surface, oldIndex, found.index);
        return StatusOk;
    }
    if (err != APIERR_BADNAME) {
        Log("Error: ACAPI_Attribute_Search: #%s", ApiErrorName(err));
        return StatusAttributeError;
    }
    record.ifill = static_cast<Int16>(handler.GetFillIndexOrEmpty(oldFill));
    record.fillCol = -1;
    AttributeDefHolder holder;
    switch (CreateOrFindAttribute(surface, &holder.defs)) {
    case CreateOutcome::Existing:
        Log("Warning: Surface is exist: '%s' #%d -> %d", Utf8(name).c_str(), oldIndex,
            static_cast<int>(surface.header.index));
        [[fallthrough]];
    case CreateOutcome::Created:
        Log("Info: Surface import success: '%s' #%d -> %d", Utf8(name).c_str(), oldIndex,
            static_cast<int>(surface.header.index));
        break;
    case CreateOutcome::Failed:
        return StatusAttributeError;
    }
    handler.AddMapping(AttributeKind::Surface, oldIndex, surface.header.index);
    return StatusOk;
}
