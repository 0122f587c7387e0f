#include "Bim/Attributes/LayerSection.hpp"
#include "Bim/Attributes/AttributeExport.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/AttributeFields.hpp"
#include "Bim/Attributes/AttributeImport.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Attributes/AttributeRecords.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonReaders.hpp"

namespace {

constexpr const char* NameKey = "name";
constexpr const char* PriorityKey = "priority";
constexpr const char* ArchicadIdKey = "archicadId";
// The receiving platform relies on these values for layer 1.
constexpr const char* FirstLayerName = "ArchiCAD";
constexpr const char* NullGuidText = "00000000-0000-0000-0000-000000000000";
constexpr Int16 ClearedLayerFlags = 0x0001 | 0x0002;

// What a layer's fields bring.
struct ReceivedLayer {
    Int32 priority = 0;
    Int16 oldIndex = 0;
    GS::UniString name;
    API_Guid archicadId = APINULLGuid;
    bool isNullId = false;
};

// The null GUID is what the writer sends for layer 1; the reader of GUIDs
// refuses it, which would fail every document that holds layer 1.
StatusCode ReadLayerId(const Json::Value& entry, const char* key, ReceivedLayer& received) {
    const Json::Value& id = entry[key];
    received.isNullId = id.isString() && id.asString() == NullGuidText;
    return received.isNullId ? StatusOk : GetJsonArchicadId(entry, received.archicadId, false);
}

// Refused, not cut: two cut names would become one layer through the name match.
using Field = FieldRow<ReceivedLayer>;
constexpr Field LayerFields[] = {
    Field::Of<ReadJsonInt, &ReceivedLayer::priority>(PriorityKey),
    Field::Of<ReadJsonShort, &ReceivedLayer::oldIndex>(AttributeKeys::Index),
    Field::Of<ReadName, &ReceivedLayer::name>(NameKey),
    Field::With(ArchicadIdKey, ReadLayerId),
};

constexpr AttributeCreation Creation = {"Info: Layer import success: '%s' #%d -> %d",
                                        "Warning: Layer is exist: '%s' #%d -> %d", true, true};

// A layer of the name, or layer 1, taken with its two flag bits cleared.
StatusCode ClearFlags(API_Attribute& layer, const GS::UniString& name, Int16 oldIndex) {
    if (GSErrCode getErr = ACAPI_Attribute_Get(&layer)) {
        Log("Error: ACAPI_Attribute_Get: %s", ApiErrorName(getErr));
        return StatusAttributeError;
    }
    layer.header.flags = static_cast<Int16>(layer.header.flags & ~ClearedLayerFlags);
    if (GSErrCode modifyErr = ACAPI_Attribute_Modify(&layer, nullptr)) {
        Log("Error: ACAPI_Attribute_Modify: #%s", ApiErrorName(modifyErr));
        return StatusAttributeError;
    }
    Log("Info: Layer is modified: '%s' #%d -> %d", Utf8(name).c_str(), oldIndex,
        static_cast<int>(layer.header.index));
    return StatusOk;
}

} // namespace

StatusCode LayerSection::GetLayersJSON(AttributeHandler& handler, Json::Value& layers) {
    return ForEachUsed(handler, AttributeKind::Layer, "GetLayersJSON", [&](AttributeHandler::Index index) {
        Json::Value entry(Json::objectValue);
        GS::UniString name;
        // Layer 1 is never read from the host: its name, priority and GUID are constants, which
        // ImportLayer recognizes again by index, name and null GUID.
        if (index == 1) {
            name = FirstLayerName;
            entry[PriorityKey] = 1;
            entry[ArchicadIdKey] = NullGuidText;
        } else {
            API_Attribute layer = {};
            layer.header.typeID = API_LayerID;
            layer.header.index = index;
            // The header keeps a pointer to the local string, and ACAPI_Attribute_Get fills the
            // name through it; the string must outlive the call.
            layer.header.uniStringNamePtr = &name;
            if (ACAPI_Attribute_Get(&layer) != NoError)
                return StatusAttributeError;
            entry[PriorityKey] = layer.layer.conClassId;
            entry[ArchicadIdKey] = Utf8(APIGuidToString(layer.header.guid));
        }
        entry[NameKey] = Utf8(name);
        entry[AttributeKeys::Index] = static_cast<Int32>(index);
        Log("Info: Layer export success: '%s' #%d", Utf8(name).c_str(), static_cast<int>(index));
        layers.append(entry);
        return StatusOk;
    });
}

StatusCode LayerSection::ImportLayers(AttributeHandler& handler, const Json::Value& section) {
    // A document without a layer section is accepted and maps nothing.
    if (section.isNull())
        return StatusOk;
    return ImportEachEntry(section, nullptr,
                           [&](const Json::Value& entry) { return ImportLayer(handler, entry); });
}

StatusCode LayerSection::ImportLayer(AttributeHandler& handler, const Json::Value& entry) {
    ReceivedLayer received;
    if (StatusCode status = ReadEntry(entry, "Error: Layer is not a json object.", LayerFields, received))
        return status;
    const GS::UniString& name = received.name;
    API_Attribute layer = {};
    layer.header.typeID = API_LayerID;
    // The record carries the layer's own name, which reading layer 1 gives and
    // writing it back keeps; the log lines name the entry.
    GS::UniString recordName = name;
    layer.header.uniStringNamePtr = &recordName;
    // The writer sends layer 1 as this fixed entry whatever the project calls
    // it, so the entry stands for the project's own layer 1, which every
    // project has: never a layer found or made by the fixed name, which would
    // take the place of another layer or move layer 1's elements off it.
    const bool fixedFirstLayer = received.oldIndex == 1 &&
                                 (received.isNullId || !entry.isMember(ArchicadIdKey)) &&
                                 Utf8(name) == FirstLayerName;
    GSErrCode err = NoError;
    if (fixedFirstLayer)
        layer.header.index = 1;
    else
        err = ACAPI_Attribute_Search(&layer.header);
    if (err == APIERR_BADNAME) {
        layer.layer.conClassId = received.priority;
        return handler.CreateAndMap(AttributeKind::Layer, Creation, layer,
                                    static_cast<API_AttributeDef*>(nullptr), name, received.oldIndex);
    }
    if (err != NoError) {
        Log("Error: ACAPI_Attribute_Search: #%s", ApiErrorName(err));
        return StatusAttributeError;
    }
    if (StatusCode status = ClearFlags(layer, name, received.oldIndex))
        return status;
    handler.AddMapping(AttributeKind::Layer, static_cast<int>(received.oldIndex), layer.header.index);
    return StatusOk;
}
