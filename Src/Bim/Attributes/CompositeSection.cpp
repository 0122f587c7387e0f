/*
 * Exports used composites as a JSON list of separators and skins, and builds or rewrites
 * composites from such lists. In the host a composite with n skins has n + 1 lines, one before
 * each skin and one after the last; both directions keep to that layout. Import runs in two
 * stages: ReadComposite checks an entry and fills a ReceivedComposite, and WriteComposite then
 * creates it or changes the existing one. Skins refer to building materials by index, so those
 * must be mapped before composites are read.
 */
#include "Bim/Attributes/CompositeSection.hpp"
#include "Bim/Attributes/AttributeExport.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/AttributeFields.hpp"
#include "Bim/Attributes/AttributeImport.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Attributes/AttributeRecords.hpp"
#include "Bim/Attributes/LineTypes.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/Units.hpp"
#include "Json/JsonReaders.hpp"

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

namespace {

constexpr const char* OldName = "OldName";
constexpr const char* AvailableTypes = "AvailableTypes";
constexpr const char* Components = "Components";
constexpr const char* Data = "Data";
constexpr const char* MaterialIndex = "MaterialIndex";
constexpr const char* Function = "Function";
constexpr const char* ShellLayerType = "ShellLayerType";
constexpr const char* Thickness = "Thickness";
constexpr const char* Separator = "Separator";
constexpr const char* BuildingMaterial = "BuildingMaterial";

// In metres, like fillThick, which the export multiplies by MillimetresPerMetre: the limit is 6
// mm. A skin of exactly 6 mm is written as Insulation, one of 5 mm as Membrane.
constexpr double MembraneLimit = 0.006;
// The JSON entries carry no frame pen, so every received skin gets this one.
constexpr Int16 SkinFramePen = 1;

// Used by the export and by ReadAvailableTypes alike. Import demands a boolean for every key
// listed here, so a new row makes it refuse entries that lack the new key.
const struct {
    const char* key;
    Int16 bit;
} UsageFlags[] = {
    {"ForWall", APICWall_ForWall},
    {"ForSlab", APICWall_ForSlab},
    {"ForRoof", APICWall_ForRoof},
    {"ForShell", APICWall_ForShell},
};

// The flags are compared as a whole, not bit by bit: a skin with neither exactly the core nor
// exactly the finish flag is named by its thickness.
const char* FunctionOf(const API_CWallComponent& skin) {
    if (skin.flagBits == APICWallComp_Core)
        return "Structure";
    if (skin.flagBits == APICWallComp_Finish)
        return "Finish1";
    return skin.fillThick < MembraneLimit ? "Membrane" : "Insulation";
}

// Several names fold into one flag, so the round trip does not keep them all: Finish2 and
// Substrate come back as Finish1. Membrane, Insulation and unknown names give 0, and the export
// then chooses between Membrane and Insulation by thickness alone.
Int16 FlagBitsOf(const char* function) {
    if (std::strcmp(function, "Finish1") == 0 || std::strcmp(function, "Finish2") == 0 ||
        std::strcmp(function, "Substrate") == 0)
        return APICWallComp_Finish;
    if (std::strcmp(function, "Structure") == 0)
        return APICWallComp_Core;
    return 0;
}

StatusCode AppendSeparator(const AttributeHandler& handler, const API_CWallLineComponent& line,
                           Json::Value& components) {
    Json::Value data(Json::objectValue);
    if (StatusCode status =
            GetCompositeLineJSON(handler, line.ltypeInd, static_cast<unsigned short>(line.linePen), data))
        return status;
    Json::Value separator(Json::objectValue);
    separator[AttributeKeys::Type] = Separator;
    separator[Data] = data;
    components.append(separator);
    return StatusOk;
}

// The separator that the components leave out: the default line with the
// pen nearest to black.
StatusCode DefaultSeparator(const AttributeHandler& handler, API_CWallLineComponent& line) {
    AttributeHandler::Index lineType = 0;
    if (StatusCode status = ImportLineType(handler.DefaultSeparatorLine(), lineType))
        return status;
    short pen = 0;
    handler.FindNearestPen(0, 0, 0, pen);
    line.ltypeInd = lineType;
    line.linePen = pen;
    return StatusOk;
}

StatusCode ReadSeparator(const AttributeHandler& handler, const Json::Value& component,
                         API_CWallLineComponent& line) {
    // A missing Data member reads as a null value and is refused here like any other non-object.
    const Json::Value& data = component[Data];
    if (!data.isObject()) {
        VerboseReport("Error: Composite / Component Separator data is not a json object.");
        return StatusJsonFormatError;
    }
    AttributeHandler::Index lineType = 0;
    if (StatusCode status = ImportLineType(data[AttributeKeys::LineType], lineType))
        return status;
    short pen = 0;
    if (StatusCode status = handler.ReadColorToPen(data, AttributeKeys::Color, pen))
        return status;
    line.ltypeInd = lineType;
    line.linePen = pen;
    return StatusOk;
}

// What a skin's fields bring.
struct ReceivedSkin {
    Int32 oldMaterial = 0;
    char function[JsonCStringSize];
    double thickness = 0.0;
};

StatusCode ReadThickness(const Json::Value& object, const char* key, double& thickness) {
    return GetJsonLength(object, key, thickness, true);
}

using Field = FieldRow<ReceivedSkin>;
constexpr Field SkinFields[] = {
    Field::Of<ReadJsonInt, &ReceivedSkin::oldMaterial>(MaterialIndex),
    Field::Of<GetJsonCString, &ReceivedSkin::function>(Function),
    Field::Of<ReadThickness, &ReceivedSkin::thickness>(Thickness),
};

StatusCode ReadSkin(const AttributeHandler& handler, const Json::Value& component, API_CWallComponent& skin) {
    ReceivedSkin received;
    if (StatusCode status = ReadFields(component, SkinFields, received))
        return status;
    // A skin without a positive thickness has no place in a structure.
    if (!std::isfinite(received.thickness) || received.thickness <= 0.0) {
        // The finite test is needed beside the comparison, because NaN <= 0.0 is false and
        // infinity is above zero. The check also keeps such values out of the total thickness.
        VerboseReport("Error: Composite / Component Thickness is not a positive number.");
        return StatusJsonFormatError;
    }
    const AttributeHandler::Index* material =
        handler.Map(AttributeKind::BuildingMaterial).GetPtr(received.oldMaterial);
    // An unmapped material does not refuse the skin; it is marked with -1.
    skin.buildingMaterial = material == nullptr ? -1 : *material;
    skin.framePen = SkinFramePen;
    skin.flagBits = FlagBitsOf(received.function);
    skin.fillThick = received.thickness;
    return StatusOk;
}

// The skins of a composite between its separators, with the kind of each
// skin's shell layer (outside its cores, between them).
StatusCode AppendComponents(AttributeHandler& handler, const API_CWallComponent* skins, Int64 skinCount,
                            const API_CWallLineComponent* lines, Int64 lineCount, Json::Value& components) {
    // Finds the span from the first to the last core skin. Skins flagged finish, core, none, core,
    // finish give firstCore 1 and lastCore 3, so the one in the middle counts as Core although it
    // has no core flag.
    Int64 firstCore = -1, lastCore = -1;
    for (Int64 k = 0; k < skinCount; ++k) {
        if (skins[k].flagBits == APICWallComp_Core) {
            if (firstCore < 0)
                firstCore = k;
            lastCore = k;
        }
    }
    for (Int64 k = 0; k < skinCount; ++k) {
        if (StatusCode status = AppendSeparator(handler, lines[k], components))
            return status;
        handler.AddBuildingMaterial(skins[k].buildingMaterial);
        Json::Value skin(Json::objectValue);
        skin[AttributeKeys::Type] = BuildingMaterial;
        skin[MaterialIndex] = static_cast<Int32>(skins[k].buildingMaterial);
        skin[Function] = FunctionOf(skins[k]);
        // The test for no core comes first: with firstCore and lastCore both -1 every skin is
        // Interior. In the example of five skins, 0 is Exterior, 1 to 3 are Core and 4 is
        // Interior.
        skin[ShellLayerType] = firstCore < 0 || k > lastCore ? "Interior"
                               : k < firstCore               ? "Exterior"
                                                             : "Core";
        skin[Thickness] = skins[k].fillThick * MillimetresPerMetre;
        components.append(skin);
    }
    // The line after the last skin. The caller has limited skinCount to lineCount - 1, so this
    // index exists whenever there is a line; a composite without skins then gives a single
    // separator.
    if (lineCount > 0)
        return AppendSeparator(handler, lines[skinCount], components);
    return StatusOk;
}

// The composite's components as its definition holds them.
StatusCode WriteComponents(AttributeHandler& handler, const API_Attribute& composite,
                           AttributeHandler::Index index, Json::Value& components) {
    AttributeDefExtHolder holder;
    if (GSErrCode err = ACAPI_Attribute_GetDefExt(API_CompWallID, index, &holder.defs)) {
        Log("Error: ACAPI_Attribute_GetDefExt: 'GetCompositesJSON' #%d #%s", static_cast<int>(index),
            ApiErrorName(err));
        return StatusAttributeError;
    }
    // Never more skins than the handles hold, and one line more than skins.
    const Int64 lineCount = HandleCount(holder.defs.cwall_compLItems);
    // nComps is not relied on alone. With nComps 3, three skins and only three lines, the result
    // is 2 skins, since each needs a line before it and one must remain to close. Without lines,
    // lineCount - 1 is -1 and the lower bound makes it 0.
    Int64 skinCount = std::min<Int64>(composite.compWall.nComps, HandleCount(holder.defs.cwall_compItems));
    skinCount = std::max<Int64>(0, std::min<Int64>(skinCount, lineCount - 1));
    // The handle is dereferenced only when it holds records, because an absent one may be null.
    // The pointers reach into the holder's memory and are valid only while it lives.
    const API_CWallComponent* skins = skinCount > 0 ? *holder.defs.cwall_compItems : nullptr;
    const API_CWallLineComponent* lines = lineCount > 0 ? *holder.defs.cwall_compLItems : nullptr;
    return AppendComponents(handler, skins, skinCount, lines, lineCount, components);
}

// The number of skins among the components, each of which must be a skin or
// a separator.
StatusCode CountSkins(const Json::Value& components, Int64& skins) {
    // First of two passes over the components: it gives the size for the handles and proves that
    // each Type is one of the two known texts, which ReadComponentItems then takes for granted.
    skins = 0;
    for (const Json::Value& component : components) {
        if (!component.isObject()) {
            VerboseReport("Error: Composite / Component is not a json object.");
            return StatusJsonFormatError;
        }
        char type[JsonCStringSize];
        if (StatusCode status = GetJsonCString(component, AttributeKeys::Type, type))
            return status;
        const bool isSkin = std::strcmp(type, BuildingMaterial) == 0;
        if (!isSkin && std::strcmp(type, Separator) != 0) {
            VerboseReport("Error: Composite / Component Type is invalid.");
            return StatusJsonFormatError;
        }
        if (isSkin)
            ++skins;
    }
    // The host keeps the skin count in 16 bits.
    if (skins > std::numeric_limits<Int16>::max()) {
        VerboseReport("Error: Composite / Components has more skins than a composite can hold.");
        return StatusJsonFormatError;
    }
    return StatusOk;
}

// The skins and the lines between them; a separator the components leave out
// is the default one. `k` ends as the number of skins.
StatusCode ReadComponentItems(const AttributeHandler& handler, const Json::Value& components,
                              API_CWallComponent* skinItems, API_CWallLineComponent* lineItems,
                              double& totalThickness, Int64& k) {
    // k is the index of both the next skin and the line before it.
    k = 0;
    bool separatorMayCome = true;
    for (const Json::Value& component : components) {
        if (std::strcmp(component[AttributeKeys::Type].asCString(), Separator) == 0) {
            // Two separators in a row would both claim line k, so the second is refused.
            if (!separatorMayCome) {
                VerboseReport(
                    "Error: Composite / Components order of Separators and Building Materials is invalid.");
                return StatusJsonFormatError;
            }
            if (StatusCode status = ReadSeparator(handler, component, lineItems[k]))
                return status;
            separatorMayCome = false;
        } else {
            if (separatorMayCome) {
                if (StatusCode status = DefaultSeparator(handler, lineItems[k]))
                    return status;
            }
            if (StatusCode status = ReadSkin(handler, component, skinItems[k]))
                return status;
            totalThickness += skinItems[k].fillThick;
            ++k;
            separatorMayCome = true;
        }
    }
    return separatorMayCome ? DefaultSeparator(handler, lineItems[k]) : StatusOk;
}

} // namespace

// Sets or clears the four usage bits and leaves the other header flags alone, which matters when
// the header comes from an existing composite. A missing key reads as null and is refused. A
// refusal midway leaves the bits handled so far changed in the header.
StatusCode ReadAvailableTypes(const Json::Value& availableTypes, API_Attr_Head& header) {
    if (!availableTypes.isObject()) {
        VerboseReport("Error: Available types of composite is not a json object.");
        return StatusJsonFormatError;
    }
    for (const auto& usage : UsageFlags) {
        const Json::Value& value = availableTypes[usage.key];
        if (!value.isBool()) {
            VerboseReportF("Error: Composite type %s is not a json boolean value.", usage.key);
            return StatusJsonFormatError;
        }
        header.flags =
            static_cast<Int16>(value.asBool() ? header.flags | usage.bit : header.flags & ~usage.bit);
    }
    return StatusOk;
}

StatusCode CompositeSection::GetCompositesJSON(AttributeHandler& handler, Json::Value& composites) {
    return ForEachUsedAttribute(
        handler, AttributeKind::Composite, API_CompWallID, "GetCompositesJSON",
        [&](AttributeHandler::Index index, API_Attribute& composite, const GS::UniString& name) {
            const std::string utf8Name = Utf8(name);
            Json::Value entry(Json::objectValue);
            entry[AttributeKeys::Index] = static_cast<Int32>(index);
            entry[AttributeKeys::Name] = utf8Name;
            Json::Value usage(Json::objectValue);
            for (const auto& flag : UsageFlags)
                usage[flag.key] = (composite.header.flags & flag.bit) != 0;
            entry[AvailableTypes] = usage;

            Json::Value components(Json::arrayValue);
            if (StatusCode status = WriteComponents(handler, composite, index, components))
                return status;
            entry[Components] = components;
            Log("Info: Composite export success: '%s' #%d", Utf8(name).c_str(), static_cast<int>(index));
            composites.append(entry);
            return StatusOk;
        });
}

StatusCode CompositeSection::ReadCompositeComponents(const AttributeHandler& handler,
                                                     const Json::Value& components, Int16& skinCount,
                                                     double& totalThickness, API_AttributeDefExt& defs) {
    if (!components.isArray()) {
        VerboseReport("Error: Composite / Components section is not an array.");
        return StatusJsonFormatError;
    }
    skinCount = 0;
    totalThickness = 0.0;
    Int64 skins = 0;
    if (StatusCode status = CountSkins(components, skins))
        return status;
    // Both handles go straight into the caller's defs, so whatever was allocated is still the
    // caller's to release when a later step fails.
    defs.cwall_compItems = AllocateRecords<API_CWallComponent>(skins);
    defs.cwall_compLItems = AllocateRecords<API_CWallLineComponent>(skins + 1);
    if (defs.cwall_compItems == nullptr || defs.cwall_compLItems == nullptr) {
        VerboseReport("Error: cannot allocate memory for Composite / Components.");
        return StatusMemoryFull;
    }
    Int64 k = 0;
    StatusCode status = ReadComponentItems(handler, components, *defs.cwall_compItems, *defs.cwall_compLItems,
                                           totalThickness, k);
    // On failure the count stays 0, even if some skins were read. The cast cannot overflow because
    // CountSkins refuses more than 32767 skins.
    if (status == StatusOk)
        skinCount = static_cast<Int16>(k);
    return status;
}

namespace {

// One received composite, read and checked, before the project is changed.
constexpr AttributeCreation Creation = {"Info: Composite import success: '%s' #%d -> %d",
                                        "Warning: Composite is exist: '%s' #%d -> %d", false, true};

struct ReceivedComposite {
    API_Attribute record = {};
    AttributeDefExtHolder holder;
    GS::UniString oldName;
    GS::UniString name;
    Int32 oldIndex = 0;
};

StatusCode ReadComposite(const AttributeHandler& handler, const Json::Value& entry, bool modify,
                         ReceivedComposite& composite) {
    if (!entry.isObject()) {
        VerboseReport("Error: Composite is not a json object.");
        return StatusJsonFormatError;
    }
    composite.record.header.typeID = API_CompWallID;
    if (modify) {
        if (StatusCode status = ReadAttributeName(entry, OldName, composite.oldName))
            return status;
        SetRecordName(composite.record.header, composite.oldName);
        // Fetches the existing record, so its index and the flags not touched by
        // ReadAvailableTypes survive the modification. The new name replaces the old one only
        // afterwards; set earlier, it would make the host look for the wrong composite.
        if (GSErrCode err = ACAPI_Attribute_Get(&composite.record)) {
            Log("Error: ACAPI_Attribute_Get: %s", ApiErrorName(err));
            return StatusAttributeError;
        }
    }
    if (StatusCode status = ReadAttributeName(entry, AttributeKeys::Name, composite.name))
        return status;
    SetRecordName(composite.record.header, composite.name);
    if (StatusCode status = ReadAvailableTypes(entry[AvailableTypes], composite.record.header))
        return status;
    if (StatusCode status = CompositeSection::ReadCompositeComponents(
            handler, entry[Components], composite.record.compWall.nComps,
            composite.record.compWall.totalThick, composite.holder.defs))
        return status;
    return ReadJsonInt(entry, AttributeKeys::Index, composite.oldIndex);
}

// Creation does its own mapping inside CreateAndMap. A modification goes to the host directly and
// therefore has to add the mapping itself, from the sender's index to the index of the fetched
// record.
StatusCode WriteComposite(AttributeHandler& handler, ReceivedComposite& composite, bool modify) {
    API_Attribute& record = composite.record;
    if (!modify)
        return handler.CreateAndMap(AttributeKind::Composite, Creation, record, &composite.holder.defs,
                                    composite.name, composite.oldIndex);
    const std::string name = Utf8(composite.name);
    const int index = static_cast<int>(record.header.index);
    if (GSErrCode err = ACAPI_Attribute_ModifyExt(&record, &composite.holder.defs)) {
        Log("Error: ACAPI_Attribute_Modify: #%s", ApiErrorName(err));
        return StatusAttributeError;
    }
    Log("Info: Composite modify success: '%s' #%d -> %d", name.c_str(), composite.oldIndex, index);
    handler.AddMapping(AttributeKind::Composite, composite.oldIndex, record.header.index);
    return StatusOk;
}

} // namespace

StatusCode CompositeSection::ImportComposites(AttributeHandler& handler, const Json::Value& section,
                                              bool modify) {
    const char* const notAnArray = "Error: Composites section is not an array.";
    if (!modify)
        return ImportEachEntry(section, notAnArray, [&](const Json::Value& entry) {
            return ImportComposite(handler, entry, false);
        });
    // Modifying rewrites composites of the project in place: every entry is
    // read and checked before the first one is changed, so a refused section
    // changes none of them.
    std::deque<ReceivedComposite> received;
    // A deque does not move its elements when it grows at the end, so each record and the handles
    // in its holder stay where ReadComposite filled them.
    if (StatusCode status = ImportEachEntry(section, notAnArray, [&](const Json::Value& entry) {
            received.emplace_back();
            return ReadComposite(handler, entry, true, received.back());
        }))
        return status;
    // The host can still fail here; composites already rewritten then stay changed and the rest
    // stay as they were.
    for (ReceivedComposite& composite : received) {
        if (StatusCode status = WriteComposite(handler, composite, true))
            return status;
    }
    return StatusOk;
}

StatusCode CompositeSection::ImportComposite(AttributeHandler& handler, const Json::Value& entry,
                                             bool modify) {
    ReceivedComposite composite;
    if (StatusCode status = ReadComposite(handler, entry, modify, composite))
        return status;
    return WriteComposite(handler, composite, modify);
}
