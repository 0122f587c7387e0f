#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Attributes/AttributeRecords.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonReaders.hpp"

#include "ACAPinc.h"

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <limits>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr short TransparentPen = 0;
constexpr short MaxChannel = 255;
// A pen this near to a colour ends the search at once.
constexpr UInt16 NearEnoughPenDistance = 8;

short ChannelOf(double fraction) {
    // Cuts instead of rounding: 0.5 gives 127.5 and so 127, and only a full 1.0 reaches 255.
    return static_cast<short>(fraction * 255.0);
}

// A channel that GetJsonShort would cut into 16 bits, or a channel outside
// 0 to 255, would make the pen distances meaningless.
bool IsChannelOutOfRange(const Json::Value& color, const char* key) {
    if (!color.isMember(key))
        return false;
    const Json::Value& value = color[key];
    // Absent and non-numeric channels are not judged here; ReadColorToPen passes them on to
    // GetJsonShort, which decides about them.
    if (!value.isNumeric())
        return false;
    // The fraction is dropped before the range test, so 255.9 counts as 255 and passes, while
    // 256.0 is refused.
    double channel = std::trunc(value.asDouble());
    return !std::isfinite(channel) || channel < 0.0 || channel > MaxChannel;
}

// Index widths of the JSON references to fills follow the host's index width.
StatusCode ReadFillReference(const Json::Value& entry, const char* key, API_AttributeIndex& index) {
#if AC_VERSION >= 23
    return GetJsonInt(entry, key, index, true);
#else
    return GetJsonShort(entry, key, index, true);
#endif
}

// Edits the entries in place and stops at the first unreadable reference, leaving earlier entries
// already changed. Example: with fill 7 in emptyFills, an entry whose key holds 7 gets -1 and one
// that holds 8 stays.
StatusCode ReplaceEmptyFillReferences(Json::Value& entries, const char* key,
                                      const AttributeIndexSet& emptyFills) {
    for (Json::Value& entry : entries) {
        API_AttributeIndex index = 0;
        if (StatusCode status = ReadFillReference(entry, key, index))
            return status;
        if (emptyFills.Contains(index))
            entry[key] = -1;
    }
    return StatusOk;
}

// The formats are the kinds' fixed texts of (name, old index, index), or of
// (name, index) where the kind names no old index.
void LogAttributeLine(const char* format, bool namesOldIndex, const GS::UniString& name, int oldIndex,
                      API_AttributeIndex index) {
    const std::string utf8Name = Utf8(name);
    if (namesOldIndex)
        Log(format, utf8Name.c_str(), oldIndex, static_cast<int>(index));
    else
        Log(format, utf8Name.c_str(), static_cast<int>(index));
}

// The host's answer to a creation: made, or the one of the name reused.
StatusCode LoggedCreation(const AttributeCreation& how, const GS::UniString& name, int oldIndex,
                          const API_Attribute& record, GSErrCode err) {
    if (err != NoError && err != APIERR_ATTREXIST) {
        Log("Error: ACAPI_Attribute_Create: %s", ApiErrorName(err));
        return StatusAttributeError;
    }
    if (err == APIERR_ATTREXIST)
        LogAttributeLine(how.reused, how.namesOldIndex, name, oldIndex, record.header.index);
    if (err == NoError || how.reuseIsSuccess)
        LogAttributeLine(how.imported, how.namesOldIndex, name, oldIndex, record.header.index);
    return StatusOk;
}

} // namespace

// Folds by as many half turns as it takes. fmod is exact, so an angle within
// one half turn of the range ends where a single addition or subtraction of pi
// puts it (-pi gives 0, 2 pi gives pi). A value that is not finite has no
// direction and stays as it is.
void NormalizeAngle(double& angle) {
    if (!std::isfinite(angle))
        return;
    if (angle < 0.0) {
        // fmod keeps the sign of its first argument: -3.5 leaves about -0.358, and adding pi gives
        // about 2.783.
        angle = std::fmod(angle, Pi);
        // -0.0 becomes 0.0.
        angle = angle < 0.0 ? angle + Pi : 0.0;
    } else if (angle > Pi) {
        angle = std::fmod(angle, Pi);
        // A positive multiple of pi leaves no remainder and ends at pi, while an input of exactly
        // 0 takes neither branch and stays 0. Both ends of the range can therefore occur as
        // results.
        if (angle == 0.0)
            angle = Pi;
    }
}

AttributeHandler::AttributeHandler() : AttributeHandler(AttributeSectionTable()) {}

AttributeHandler::AttributeHandler(const AttributeSectionSet& sections)
    : defaultSeparatorLine(Json::objectValue), sections(sections) {
    defaultSeparatorLine[AttributeKeys::Name] = "QLE default line";
    defaultSeparatorLine[AttributeKeys::Type] = "SOLID";
}

StatusCode AttributeHandler::ImportAttributes(const Json::Value& composites,
                                              const Json::Value& buildingMaterials,
                                              const Json::Value& surfaces, const Json::Value& patterns,
                                              const Json::Value& layers, bool modifyComposites) {
    if (StatusCode status = LoadPenColors())
        return status;
    const Json::Value* received[AttributeKindCount] = {&patterns, &surfaces, &buildingMaterials, &composites,
                                                       &layers};
    // Each section translates its references through the maps of the sections before it.
    for (Kind kind : {Kind::Fill, Kind::Surface, Kind::BuildingMaterial, Kind::Composite, Kind::Layer}) {
        if (StatusCode status = ImportSection(kind, *received[static_cast<int>(kind)], modifyComposites))
            return status;
    }
    return StatusOk;
}

StatusCode AttributeHandler::GetAttributesJSON(Json::Value& attributes) {
    Json::Value written[AttributeKindCount];
    for (Json::Value& entries : written)
        entries = Json::Value(Json::arrayValue);
    emptyFills = IndexSet();
    // Each writer marks what it refers to, so the writers after it include those.
    for (Kind kind : {Kind::Layer, Kind::Composite, Kind::BuildingMaterial, Kind::Surface, Kind::Fill}) {
        if (StatusCode status = WriteSection(kind, written[static_cast<int>(kind)], emptyFills))
            return status;
    }

    Json::Value& buildingMaterials = written[static_cast<int>(Kind::BuildingMaterial)];
    Json::Value& surfaces = written[static_cast<int>(Kind::Surface)];
    // Empty fills are not written; the receiver maps -1 to its own empty fill.
    if (!emptyFills.IsEmpty()) {
        if (StatusCode status =
                ReplaceEmptyFillReferences(buildingMaterials, AttributeKeys::CutPatternID, emptyFills))
            return status;
        if (StatusCode status =
                ReplaceEmptyFillReferences(surfaces, AttributeKeys::SurfacePatternID, emptyFills))
            return status;
    }

    // The section of each kind, in the order of AttributeKind.
    const char* const keys[AttributeKindCount] = {AttributeKeys::Patterns, AttributeKeys::Surfaces,
                                                  AttributeKeys::BuildingMaterials, AttributeKeys::Composites,
                                                  AttributeKeys::Layers};
    for (int kind = 0; kind < AttributeKindCount; ++kind)
        attributes[keys[kind]] = written[kind];
    return StatusOk;
}

StatusCode AttributeHandler::ImportSection(Kind kind, const Json::Value& section, bool modifyComposites) {
    AttributeSection* importer = sections.Get(kind);
    // A kind without a section counts as success; its map then gains nothing here, and lookups
    // give the value for unmapped indexes.
    return importer == nullptr ? StatusOk : importer->Import(*this, section, modifyComposites);
}

StatusCode AttributeHandler::WriteSection(Kind kind, Json::Value& entries, IndexSet& emptyFills) {
    AttributeSection* writer = sections.Get(kind);
    return writer == nullptr ? StatusOk : writer->Write(*this, entries, emptyFills);
}

const AttributeHandler::IndexMap& AttributeHandler::Map(Kind kind) const {
    return maps[static_cast<int>(kind)];
}

const AttributeHandler::IndexSet& AttributeHandler::Used(Kind kind) const {
    return used[static_cast<int>(kind)];
}

bool AttributeHandler::AddMapping(Kind kind, int oldIndex, Index newIndex) {
    return maps[static_cast<int>(kind)].Add(oldIndex, newIndex);
}

void AttributeHandler::AddUsed(Kind kind, Index index) {
    // Negative indexes name no attribute (a skin whose building material was
    // not received holds -1); marking one would fail the whole export.
    if (index > 0)
        used[static_cast<int>(kind)].Add(index);
}

StatusCode AttributeHandler::CreateNamed(const AttributeCreation& how, API_Attribute& record,
                                         API_AttributeDef* defs, const GS::UniString& name, int oldIndex) {
    return LoggedCreation(how, name, oldIndex, record, ACAPI_Attribute_Create(&record, defs));
}

StatusCode AttributeHandler::CreateNamed(const AttributeCreation& how, API_Attribute& record,
                                         API_AttributeDefExt* defs, const GS::UniString& name, int oldIndex) {
    return LoggedCreation(how, name, oldIndex, record, ACAPI_Attribute_CreateExt(&record, defs));
}

template <class Defs>
StatusCode AttributeHandler::CreateAndMap(Kind kind, const AttributeCreation& how, API_Attribute& record,
                                          Defs* defs, const GS::UniString& name, int oldIndex) {
    if (StatusCode status = CreateNamed(how, record, defs, name, oldIndex))
        return status;
    AddMapping(kind, oldIndex, record.header.index);
    return StatusOk;
}

template StatusCode AttributeHandler::CreateAndMap(Kind, const AttributeCreation&, API_Attribute&,
                                                   API_AttributeDef*, const GS::UniString&, int);
template StatusCode AttributeHandler::CreateAndMap(Kind, const AttributeCreation&, API_Attribute&,
                                                   API_AttributeDefExt*, const GS::UniString&, int);

StatusCode AttributeHandler::FindAndMap(Kind kind, const char* foundLine, const API_Attribute& record,
                                        const GS::UniString& name, int oldIndex, bool& found) {
    API_Attr_Head head = record.header;
    GSErrCode err = ACAPI_Attribute_Search(&head);
    found = err == NoError;
    if (found)
        MapExisting(kind, foundLine, name, oldIndex, head.index);
    if (err == NoError || err == APIERR_BADNAME)
        return StatusOk;
    Log("Error: ACAPI_Attribute_Search: #%s", ApiErrorName(err));
    return StatusAttributeError;
}

void AttributeHandler::MapExisting(Kind kind, const char* line, const GS::UniString& name, int oldIndex,
                                   Index index) {
    LogAttributeLine(line, true, name, oldIndex, index);
    AddMapping(kind, oldIndex, index);
}

AttributeHandler::Index AttributeHandler::MappedIndex(Kind kind, int oldIndex, Index unmapped) const {
    // GetPtr gives null for an index that is not in the map, which keeps "not mapped" apart from
    // any index that is stored.
    const Index* found = Map(kind).GetPtr(oldIndex);
    return found == nullptr ? unmapped : *found;
}

AttributeHandler::Index AttributeHandler::GetCompositeIndex(int oldIndex) const {
    return MappedIndex(Kind::Composite, oldIndex, 0);
}
AttributeHandler::Index AttributeHandler::GetBuildingMaterialIndex(int oldIndex) const {
    return MappedIndex(Kind::BuildingMaterial, oldIndex, 0);
}
AttributeHandler::Index AttributeHandler::GetSurfaceIndex(int oldIndex) const {
    return MappedIndex(Kind::Surface, oldIndex, 0);
}
AttributeHandler::Index AttributeHandler::GetFillIndex(int oldIndex) const {
    return MappedIndex(Kind::Fill, oldIndex, 0);
}
AttributeHandler::Index AttributeHandler::GetLayerIndex(int oldIndex) const {
    // Unlike the other kinds, the fallback is a positive index, so a caller cannot tell an
    // unmapped layer from one that was mapped to 1.
    return MappedIndex(Kind::Layer, oldIndex, 1);
}
AttributeHandler::Index AttributeHandler::GetFillIndexOrEmpty(int oldIndex) const {
    // The inner lookup supplies the fallback of the outer one. With 12 mapped to 30 and -1 mapped
    // to 4, 12 gives 30 and 99 gives 4; without an entry for -1, 99 gives 0.
    return MappedIndex(Kind::Fill, oldIndex, MappedIndex(Kind::Fill, -1, 0));
}

void AttributeHandler::AddComposite(Index index) {
    AddUsed(Kind::Composite, index);
}
void AttributeHandler::AddBuildingMaterial(Index index) {
    AddUsed(Kind::BuildingMaterial, index);
}
void AttributeHandler::AddSurface(Index index) {
    AddUsed(Kind::Surface, index);
}
void AttributeHandler::AddFill(Index index) {
    AddUsed(Kind::Fill, index);
}
void AttributeHandler::AddLayer(Index index) {
    AddUsed(Kind::Layer, index);
}

StatusCode AttributeHandler::LoadPenColors() {
    API_AttributeIndex count = 0;
    // Without the pen count every colour would silently become the transparent pen.
    if (GSErrCode err = ACAPI_Attribute_GetNum(API_PenID, &count)) {
        Log("Error: ACAPI_Attribute_GetNum: %s", ApiErrorName(err));
        VerboseReport("Error: Pen Color Attribute is not accessable.");
        return StatusAttributeError;
    }
    // Pen keys are 16-bit in every build.
    const Int32 last = count < std::numeric_limits<short>::max() ? count : std::numeric_limits<short>::max();
    // The counter is wider than the keys on purpose: with last at 32767, a 16-bit counter could
    // never pass it and the loop would not end properly.
    for (Int32 i = 1; i <= last; ++i) {
        API_Attribute pen = {};
        pen.header.typeID = API_PenID;
        pen.header.index = static_cast<API_AttributeIndex>(i);
        GSErrCode err = ACAPI_Attribute_Get(&pen);
        // Deleted pens leave gaps in the numbering, so the walk goes on; any other error ends the
        // load, with the pens read so far still in the table.
        if (err == APIERR_DELETED)
            continue;
        if (err != NoError) {
            VerboseReport("Error: Pen Color Attribute is not accessable.");
            return StatusAttributeError;
        }
        penColors.Add(static_cast<short>(i), {ChannelOf(pen.pen.rgb.f_red), ChannelOf(pen.pen.rgb.f_green),
                                              ChannelOf(pen.pen.rgb.f_blue)});
    }
    return StatusOk;
}

StatusCode AttributeHandler::FindNearestPen(short red, short green, short blue, short& pen) const {
    // Set before the search, so an empty table yields this pen together with StatusOk.
    pen = TransparentPen;
    // Above any real distance: three channels of 0 to 255 differ by at most 765 in sum, so the
    // first pen visited always replaces it.
    UInt16 best = 9999;
    for (const auto& entry : penColors) {
        const ColorAttrib& color = entry.second;
        // Sum of the channel differences: colour (200, 100, 50) against pen (190, 110, 50) gives
        // 10 + 10 + 0 = 20.
        UInt16 distance = static_cast<UInt16>(std::abs(color.red - red) + std::abs(color.green - green) +
                                              std::abs(color.blue - blue));
        // The first pen below the limit wins, even if a later one would match exactly, so among
        // close pens the result depends on the table's order.
        if (distance < NearEnoughPenDistance) {
            pen = entry.first;
            break;
        }
        // Strictly less, so of two pens at the same distance the one visited first is kept.
        if (distance < best) {
            pen = entry.first;
            best = distance;
        }
    }
    return StatusOk;
}

// On a failure pen keeps the value it had; it is set only when the type names a special pen or the
// channels have been read.
StatusCode AttributeHandler::ReadColorToPen(const Json::Value& parent, const char* key, short& pen) const {
    // JsonCpp's find may not be called on arrays or plain values, hence the test for an object
    // first; it returns null when the key is absent.
    const Json::Value* color = parent.isObject() ? parent.find(key, key + std::strlen(key)) : nullptr;
    const std::string malformed = FormatLogLine(
        "Error: %s parameter in json is malformed, it should be an object with RGB codes.", key);
    if (color == nullptr || !color->isObject()) {
        VerboseReport(malformed.c_str());
        return StatusJsonFormatError;
    }
    const Json::Value* type =
        color->find(AttributeKeys::Type, AttributeKeys::Type + std::strlen(AttributeKeys::Type));
    // The type is looked at before the channels because GetPenColorJSON writes both special pens
    // as 255, 255, 255; by channels alone they would become the pen nearest to white. Any other
    // type, or none, goes on to the channels.
    if (type != nullptr && type->isString()) {
        if (type->asString() == AttributeKeys::Transparent) {
            pen = TransparentPen;
            return StatusOk;
        }
        if (type->asString() == AttributeKeys::WindowBackground) {
            // In a signed short 65535 becomes -1; passed to GetPenColorJSON as unsigned short it
            // is 65535 again and is recognised there.
            pen = static_cast<short>(WindowBackgroundPen);
            return StatusOk;
        }
    }
    const char* const channels[] = {AttributeKeys::Red, AttributeKeys::Green, AttributeKeys::Blue};
    Int16 values[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Tested before GetJsonShort, since after the narrowing a value such as 65636 would look
        // like a valid 100.
        if (IsChannelOutOfRange(*color, channels[i])) {
            VerboseReport(malformed.c_str());
            return StatusJsonFormatError;
        }
        if (StatusCode status = GetJsonShort(*color, channels[i], values[i], true))
            return status;
    }
    return FindNearestPen(values[0], values[1], values[2], pen);
}

StatusCode AttributeHandler::GetPenColorJSON(unsigned short pen, Json::Value& color) const {
    // These two values name no pen attribute, so they are answered here without asking the host,
    // which would have no record for them.
    if (pen == TransparentPen || pen == WindowBackgroundPen) {
        color[AttributeKeys::Red] = 255;
        color[AttributeKeys::Green] = 255;
        color[AttributeKeys::Blue] = 255;
        color[AttributeKeys::Type] =
            pen == TransparentPen ? AttributeKeys::Transparent : AttributeKeys::WindowBackground;
        return StatusOk;
    }
    API_Attribute attribute = {};
    attribute.header.typeID = API_PenID;
    attribute.header.index = static_cast<API_AttributeIndex>(static_cast<short>(pen));
    // A host error returns before any key is written, so color stays as the caller passed it.
    if (GSErrCode err = ACAPI_Attribute_Get(&attribute)) {
        Log("Error: ACAPI_Attribute_Get: 'GetPenColorJSON' #%d #%s", static_cast<short>(pen),
            ApiErrorName(err));
        return StatusAttributeError;
    }
    color[AttributeKeys::Red] = ChannelOf(attribute.pen.rgb.f_red);
    color[AttributeKeys::Green] = ChannelOf(attribute.pen.rgb.f_green);
    color[AttributeKeys::Blue] = ChannelOf(attribute.pen.rgb.f_blue);
    // With this type ReadColorToPen goes by the three channels, so the receiver picks its own
    // nearest pen and the pen number itself is not sent.
    color[AttributeKeys::Type] = AttributeKeys::Normal;
    return StatusOk;
}
