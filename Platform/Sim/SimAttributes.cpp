/*
 * Keeps the simulated host's attributes in one table per type and answers the ACAPI_Attribute
 * calls from them. The Attributes methods hold the tables: an attribute's index is its slot
 * number, slot 0 stays unused, and a name map beside the slots serves lookups and refuses
 * duplicates. The API functions ask CheckFault first, then check their arguments, find the stored
 * attribute through Lookup or FindByName, and copy records, names and lists between the caller's
 * pointers and handles and the stored values. Slots and name map have to change together, which is
 * why names are altered through Add, Rename and Delete.
 */
#include "SimAttributes.hpp"
#include "SimFaults.hpp"
#include "ACAPinc.h"
#include "BM.hpp"
#include "Location.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Sim {

namespace {

// Held as Int64, so that a table's size is compared with it before being narrowed to the index
// type.
constexpr Int64 MaxIndex = std::numeric_limits<API_AttributeIndex>::max();

// Add runs this on the record it is about to store, because the pointers belong to the caller and
// may not outlive the call. The texts themselves are kept in the StoredAttribute.
void ClearPointers(API_Attribute& record) {
    record.header.uniStringNamePtr = nullptr;
    // The type decides which member of the record is in use, so the type-specific pointers are
    // touched for their own type alone.
    if (record.header.typeID == API_BuildingMaterialID) {
        record.buildingMaterial.id = nullptr;
        record.buildingMaterial.manufacturer = nullptr;
        record.buildingMaterial.description = nullptr;
    }
    if (record.header.typeID == API_MaterialID)
        record.material.textureLoc = nullptr;
}

// Eight plain colours, seven greys between black and white, then 20 hues of
// 12 shades each: six from dark to the full hue, six from it toward white.
struct Channels {
    // Each from 0 to 255; StandardPenColor scales them to 0.0 to 1.0 at the end.
    int red, green, blue;
};

constexpr Channels PlainPens[] = {{0, 0, 0},       {255, 0, 0},     {0, 160, 0},    {0, 0, 255},
                                  {255, 200, 0},   {0, 200, 200},   {200, 0, 200},  {255, 255, 255},
                                  {32, 32, 32},    {64, 64, 64},    {96, 96, 96},   {128, 128, 128},
                                  {160, 160, 160}, {192, 192, 192}, {224, 224, 224}};
// Taken from the array, so the first shaded pen moves along when a plain colour is added. With 15
// plain colours and 20 * 12 shades there are 255 colours.
constexpr int PlainPenCount = static_cast<int>(sizeof(PlainPens) / sizeof(PlainPens[0]));
constexpr int Hues = 20;
constexpr int Shades = 12;

Channels FullHue(int hue) {
    // Around the colour wheel in 18-degree steps, at full saturation and value.
    const double sector = hue * 6.0 / Hues;
    const int part = static_cast<int>(sector);
    const int rising = static_cast<int>((sector - part) * 255.0 + 0.5);
    const int falling = 255 - rising;
    switch (part) {
    case 0:
        return {255, rising, 0};
    case 1:
        return {falling, 255, 0};
    case 2:
        return {0, 255, rising};
    case 3:
        return {0, falling, 255};
    case 4:
        return {rising, 0, 255};
    default:
        return {255, 0, falling};
    }
}

// Expects a shade from 0 to Shades - 1 and moves the channels by a share of the way toward black
// (lower half) or white (upper half).
Channels Shaded(Channels full, int shade) {
    auto mix = [](int channel, int toward, double share) {
        // The mixed value is never negative, as the share lies between 0 and 1, so adding 0.5
        // before the cast rounds to the nearest integer.
        return static_cast<int>(channel + (toward - channel) * share + 0.5);
    };
    if (shade < Shades / 2) {
        // Shade 0 goes 5/6 of the way to black, shade 2 half of it (255 becomes 128), and shade 5
        // has share 0, the full hue itself. Black is not reached.
        const double share = 1.0 - (shade + 1) / static_cast<double>(Shades / 2);
        return {mix(full.red, 0, share), mix(full.green, 0, share), mix(full.blue, 0, share)};
    }
    // The divisor is one more than the number of light shades, so the last one stops short of
    // white: shade 11 has share 6/7, which lifts a channel of 0 to 219.
    const double share = (shade - Shades / 2 + 1) / static_cast<double>(Shades / 2 + 1);
    return {mix(full.red, 255, share), mix(full.green, 255, share), mix(full.blue, 255, share)};
}

} // namespace

const char* const Attributes::FirstLayerName = "ArchiCAD Layer";

// A new store starts with one layer and the standard pens; other types start empty.
Attributes::Attributes() {
    API_Attribute layer;
    // The record is plain data handed over whole, so the fields not set below must not hold stray
    // values.
    std::memset(&layer, 0, sizeof(layer));
    layer.header.typeID = API_LayerID;
    layer.layer.conClassId = 1;
    // A GUID of its own, so that making the piece draws none from the generator.
    layer.header.guid = APIGuidFromString("5A1E0001-0000-4000-8000-000000000001");
    // The first layer added to an empty table, so it takes index 1.
    Add(layer, GS::UniString(FirstLayerName));
    for (API_AttributeIndex pen = 1; pen <= StandardPenCount; ++pen) {
        const API_RGBColor color = StandardPenColor(pen);
        SetPen(pen, color.f_red, color.f_green, color.f_blue);
    }
}

// Pens count from 1. Pen 78, for example, lies past the 15 plain ones: 78 - 15 - 1 = 62, which is
// hue 62 / 12 = 5 and shade 62 % 12 = 2, giving {64, 128, 0} before scaling. A number outside the
// standard range gives black.
API_RGBColor Attributes::StandardPenColor(API_AttributeIndex pen) {
    Channels channels = {0, 0, 0};
    const int number = static_cast<int>(pen);
    if (number >= 1 && number <= PlainPenCount) {
        channels = PlainPens[number - 1];
    } else if (number > PlainPenCount && number <= StandardPenCount) {
        const int shaded = number - PlainPenCount - 1;
        channels = Shaded(FullHue(shaded / Shades), shaded % Shades);
    }
    return {channels.red / 255.0, channels.green / 255.0, channels.blue / 255.0};
}

Attributes& GetAttributes() {
    return Host::Get().Piece<Attributes>();
}

// Replaces the whole slot, so anything stored for that pen before is gone. An index past the end
// grows the table, and the slots skipped on the way stay empty.
void Attributes::SetPen(API_AttributeIndex index, double red, double green, double blue) {
    if (index < 1)
        return;
    // Has to come before the assignment below, which indexes the slot without a check of its own.
    Reserve(API_PenID, index);
    StoredAttribute pen;
    std::memset(&pen.record, 0, sizeof(pen.record));
    pen.record.header.typeID = API_PenID;
    pen.record.header.index = index;
    pen.record.pen.rgb = {red, green, blue};
    TableOf(API_PenID).slots[static_cast<size_t>(index)] = std::move(pen);
}

API_AttributeIndex Attributes::Add(const API_Attribute& record, const GS::UniString& name) {
    StoredAttribute attribute;
    attribute.record = record;
    attribute.name = name;
    return Add(std::move(attribute));
}

// Returns the new index, or 0 for an invalid type, a name already taken in that type, or a full
// table. Unnamed attributes are not checked for duplicates and don't enter the name map.
API_AttributeIndex Attributes::Add(StoredAttribute attribute) {
    API_AttrTypeID type = attribute.record.header.typeID;
    if (!IsValidType(type))
        return 0;
    Table& table = TableOf(type);
    if (!attribute.name.IsEmpty() && table.byName.count(attribute.name) != 0)
        return 0;
    // Slot 0 is a placeholder: it makes index and slot number equal and leaves 0 free to mean
    // "none".
    if (table.slots.empty())
        table.slots.resize(1);
    // The size is also the next index, so a size equal to MaxIndex still yields a valid last
    // index; one more would not fit the type.
    if (static_cast<Int64>(table.slots.size()) > MaxIndex)
        return 0;
    API_AttributeIndex index = static_cast<API_AttributeIndex>(table.slots.size());
    ClearPointers(attribute.record);
    attribute.record.header.index = index;
    // A GUID given by the caller is kept; the null GUID asks for a fresh one.
    if (attribute.record.header.guid == APINULLGuid) {
        GS::Guid guid;
        guid.Generate();
        attribute.record.header.guid = GSGuid2APIGuid(guid);
    }
    // Must precede the move below, which takes the name out of `attribute`.
    if (!attribute.name.IsEmpty())
        table.byName.emplace(attribute.name, index);
    table.slots.push_back(std::move(attribute));
    return index;
}

// Empties the slot but keeps it, so later attributes keep their indices and the freed index is not
// handed out again by Add. The first layer can't be deleted.
bool Attributes::Delete(API_AttrTypeID type, API_AttributeIndex index) {
    StoredAttribute* attribute = Find(type, index);
    if (attribute == nullptr || (type == API_LayerID && index == FirstLayer))
        return false;
    Table& table = TableOf(type);
    // The name goes first: `attribute` points into the slot that the next line empties.
    table.byName.erase(attribute->name);
    table.slots[static_cast<size_t>(index)].reset();
    return true;
}

// Drops slots and names alike, so numbering starts again at 1. Unlike Delete, this removes the
// first layer too.
void Attributes::Clear(API_AttrTypeID type) {
    if (IsValidType(type))
        TableOf(type) = Table();
}

// Null for an invalid type, an index out of range or an empty slot. The pointer leads into the
// table itself, so don't keep it across a call that grows, clears or deletes from that table.
StoredAttribute* Attributes::Find(API_AttrTypeID type, API_AttributeIndex index) {
    // Indices below 1 are turned away before the cast to size_t, where a negative one would become
    // huge.
    if (!IsValidType(type) || index < 1)
        return nullptr;
    Table& table = TableOf(type);
    if (static_cast<size_t>(index) >= table.slots.size() || !table.slots[static_cast<size_t>(index)])
        return nullptr;
    return &*table.slots[static_cast<size_t>(index)];
}

// Gives 0 when the type is invalid or the name unknown, which callers can test directly because no
// attribute has index 0.
API_AttributeIndex Attributes::FindByName(API_AttrTypeID type, const GS::UniString& name) const {
    if (!IsValidType(type))
        return 0;
    const Table& table = TableOf(type);
    auto it = table.byName.find(name);
    return it == table.byName.end() ? 0 : it->second;
}

// The highest index, not the number of live attributes: deleted and reserved slots count, slot 0
// doesn't. With five layers added and the third deleted it is still 5.
API_AttributeIndex Attributes::Count(API_AttrTypeID type) const {
    if (!IsValidType(type))
        return 0;
    const Table& table = TableOf(type);
    return table.slots.empty() ? 0 : static_cast<API_AttributeIndex>(table.slots.size() - 1);
}

// Makes indices up to `count` exist, and never shrinks the table. One more slot is needed for slot
// 0: a count of 5 takes 6 slots. New slots are empty, so Lookup reports them as deleted until they
// are filled, and Add continues after them.
void Attributes::Reserve(API_AttrTypeID type, API_AttributeIndex count) {
    if (!IsValidType(type) || count < 0)
        return;
    Table& table = TableOf(type);
    if (table.slots.size() < static_cast<size_t>(count) + 1)
        table.slots.resize(static_cast<size_t>(count) + 1);
}

// False, with nothing changed, when the attribute is missing or another one of the type holds the
// name.
bool Attributes::Rename(API_AttrTypeID type, API_AttributeIndex index, const GS::UniString& name) {
    StoredAttribute* attribute = Find(type, index);
    if (attribute == nullptr)
        return false;
    Table& table = TableOf(type);
    auto it = table.byName.find(name);
    // Finding the attribute's own index is no clash, so renaming to the present name succeeds.
    if (it != table.byName.end() && it->second != index)
        return false;
    // The old name is the key to remove, so this comes before the assignment that overwrites it.
    table.byName.erase(attribute->name);
    attribute->name = name;
    if (!name.IsEmpty())
        table.byName.emplace(name, index);
    return true;
}

} // namespace Sim

namespace {

// The Unicode name wins when it is given and not empty; otherwise the fixed field is read. strnlen
// bounds the read for a field filled to its end without a terminator.
GS::UniString NameOf(const API_Attr_Head& head) {
    if (head.uniStringNamePtr != nullptr && !head.uniStringNamePtr->IsEmpty())
        return *head.uniStringNamePtr;
    return GS::UniString(head.name, static_cast<USize>(strnlen(head.name, sizeof(head.name))), CC_Default);
}

// Cuts the converted name to 255 bytes, which leaves room for the terminator.
void CopyName(const GS::UniString& name, char (&field)[256]) {
    std::string text = name.ToCStr(CC_Default).Str();
    size_t count = std::min<size_t>(text.size(), sizeof(field) - 1);
    std::memcpy(field, text.data(), count);
    field[count] = '\0';
}

// A handle carries no item count, so the count comes from its size in bytes; a remainder smaller
// than one item is dropped. A null handle gives an empty list.
template <class T> std::vector<T> FromHandle(T** handle) {
    std::vector<T> items;
    if (handle == nullptr || *handle == nullptr)
        return items;
    size_t count =
        static_cast<size_t>(BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(handle))) / sizeof(T);
    items.assign(*handle, *handle + count);
    return items;
}

// An empty list becomes a null handle with NoError, so null here doesn't mean failure. On success
// the new handle belongs to the caller, who releases it through the dispose calls.
template <class T> GSErrCode ToHandle(const std::vector<T>& items, T**& handle) {
    handle = nullptr;
    if (items.empty())
        return NoError;
    GSHandle h = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    if (h == nullptr)
        return APIERR_MEMFULL;
    std::memcpy(*h, items.data(), items.size() * sizeof(T));
    handle = reinterpret_cast<T**>(h);
    return NoError;
}

// Nulls the caller's field as well, so that it doesn't go on pointing at a released block.
template <class T> void Kill(T**& handle) {
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    handle = nullptr;
}

void DisposeDefs(API_AttributeDef& defs) {
    Kill(defs.ltype_dashItems);
    Kill(defs.fill_lineItems);
    Kill(defs.fill_lineLength);
}

void DisposeDefsExt(API_AttributeDefExt& defs) {
    Kill(defs.cwall_compItems);
    Kill(defs.cwall_compLItems);
}

// Answers the stored record into the caller's, keeping the caller's pointers.
void AnswerRecord(const Sim::StoredAttribute& stored, API_Attribute& target) {
    // The caller's pointers are saved before the whole record is overwritten, then put back, and
    // the texts are written through those that are not null.
    GS::UniString* namePtr = target.header.uniStringNamePtr;
    GS::UniString* id = nullptr;
    GS::UniString* manufacturer = nullptr;
    GS::UniString* description = nullptr;
    if (target.header.typeID == API_BuildingMaterialID) {
        id = target.buildingMaterial.id;
        manufacturer = target.buildingMaterial.manufacturer;
        description = target.buildingMaterial.description;
    }
    target = stored.record;
    CopyName(stored.name, target.header.name);
    target.header.uniStringNamePtr = namePtr;
    if (namePtr != nullptr)
        *namePtr = stored.name;
    // A new Location on the heap, which passes to the caller to delete.
    if (target.header.typeID == API_MaterialID && !stored.texturePath.empty())
        target.material.textureLoc = new IO::Location(stored.texturePath.c_str());
    if (target.header.typeID == API_BuildingMaterialID) {
        target.buildingMaterial.id = id;
        target.buildingMaterial.manufacturer = manufacturer;
        target.buildingMaterial.description = description;
        if (id != nullptr)
            *id = stored.id;
        if (manufacturer != nullptr)
            *manufacturer = stored.manufacturer;
        if (description != nullptr)
            *description = stored.description;
    }
}

// Takes the caller's record (and the texts its pointers reach) into a stored one.
void TakeRecord(const API_Attribute& source, Sim::StoredAttribute& stored) {
    GS::UniString name = NameOf(source.header);
    // Index and GUID identify the stored attribute, so they are saved before the copy. The index
    // is always put back; the GUID is put back when the caller gives the null GUID, otherwise the
    // caller's replaces it.
    API_AttributeIndex index = stored.record.header.index;
    API_Guid guid = stored.record.header.guid;
    stored.record = source;
    stored.record.header.index = index;
    if (source.header.guid == APINULLGuid)
        stored.record.header.guid = guid;
    stored.name = name;
    if (source.header.typeID == API_BuildingMaterialID) {
        const API_BuildingMaterialType& bm = source.buildingMaterial;
        // A null pointer stores an empty text, so a modification that leaves one out clears the
        // earlier text.
        stored.id = bm.id != nullptr ? *bm.id : GS::UniString();
        stored.manufacturer = bm.manufacturer != nullptr ? *bm.manufacturer : GS::UniString();
        stored.description = bm.description != nullptr ? *bm.description : GS::UniString();
    }
}

// A null handle leaves the stored list as it was, which lets a modification change one list alone.
// A handle that holds no items empties the list.
void TakeDefs(const API_AttributeDef* defs, Sim::StoredAttribute& stored) {
    if (defs == nullptr)
        return;
    if (defs->ltype_dashItems != nullptr)
        stored.dashItems = FromHandle(defs->ltype_dashItems);
    if (defs->fill_lineItems != nullptr)
        stored.fillLines = FromHandle(defs->fill_lineItems);
    if (defs->fill_lineLength != nullptr)
        stored.fillLineLengths = FromHandle(defs->fill_lineLength);
}

// Follows the same rule as TakeDefs, for the skins and separator lines of composites.
void TakeDefsExt(const API_AttributeDefExt* defs, Sim::StoredAttribute& stored) {
    if (defs == nullptr)
        return;
    if (defs->cwall_compItems != nullptr)
        stored.skins = FromHandle(defs->cwall_compItems);
    if (defs->cwall_compLItems != nullptr)
        stored.lines = FromHandle(defs->cwall_compLItems);
}

// The host's names hold 1 to 255 characters.
bool IsHostName(const GS::UniString& name) {
    // The length counts UTF-16 units, before any conversion to the default character code.
    return !name.IsEmpty() && name.GetLength() <= 255;
}

// The stored attribute of an index, or the host's answer for a missing one.
GSErrCode Lookup(API_AttrTypeID type, API_AttributeIndex index, Sim::StoredAttribute*& found) {
    // Tells three failures apart: APIERR_BADID for the type, APIERR_BADINDEX beyond the table,
    // APIERR_DELETED for an empty slot within it. With five layers and the third deleted, index 3
    // is deleted and index 6 is bad. `found` is null after each failure.
    found = nullptr;
    Sim::Attributes& attributes = Sim::GetAttributes();
    if (!Sim::Attributes::IsValidType(type))
        return APIERR_BADID;
    if (index < 1 || index > attributes.Count(type))
        return APIERR_BADINDEX;
    found = attributes.Find(type, index);
    return found == nullptr ? APIERR_DELETED : NoError;
}

// Shared by Create and CreateExt, which pass null for the definitions they don't take. Pens are
// refused, as they are set by number through SetPen.
GSErrCode CreateAttribute(API_Attribute* attribute, const API_AttributeDef* defs,
                          const API_AttributeDefExt* defsExt) {
    if (attribute == nullptr)
        return APIERR_BADPARS;
    API_AttrTypeID type = attribute->header.typeID;
    if (!Sim::Attributes::IsValidType(type) || type == API_PenID)
        return APIERR_BADID;
    GS::UniString name = NameOf(attribute->header);
    if (!IsHostName(name))
        return APIERR_BADNAME;
    Sim::Attributes& attributes = Sim::GetAttributes();
    // An existing name is an error, yet the caller still gets the index of the attribute that
    // holds it.
    if (API_AttributeIndex existing = attributes.FindByName(type, name)) {
        attribute->header.index = existing;
        return APIERR_ATTREXIST;
    }
    Sim::StoredAttribute stored;
    // TakeRecord reads the index and GUID of the record it fills, so they need defined values
    // first.
    std::memset(&stored.record, 0, sizeof(stored.record));
    TakeRecord(*attribute, stored);
    TakeDefs(defs, stored);
    TakeDefsExt(defsExt, stored);
    API_AttributeIndex index = attributes.Add(std::move(stored));
    // Type and name were checked above, so 0 here means that the table is full.
    if (index == 0)
        return APIERR_GENERAL;
    // The caller's record receives the index and the GUID that the store settled on.
    attribute->header.index = index;
    attribute->header.guid = attributes.Find(type, index)->record.header.guid;
    return NoError;
}

// Shared by Modify and ModifyExt. The attribute is found by its index, and the name in the record
// becomes its name, so a caller who wants to keep the name has to pass it again.
GSErrCode ModifyAttribute(API_Attribute* attribute, const API_AttributeDef* defs,
                          const API_AttributeDefExt* defsExt) {
    if (attribute == nullptr)
        return APIERR_BADPARS;
    Sim::StoredAttribute* stored = nullptr;
    if (GSErrCode err = Lookup(attribute->header.typeID, attribute->header.index, stored))
        return err;
    GS::UniString name = NameOf(attribute->header);
    if (!IsHostName(name))
        return APIERR_BADNAME;
    // Renaming comes before TakeRecord, which overwrites the stored name that Rename needs for
    // removing the old map entry. A name clash thus also returns before the record is changed.
    if (!Sim::GetAttributes().Rename(attribute->header.typeID, attribute->header.index, name))
        return APIERR_ATTREXIST;
    TakeRecord(*attribute, *stored);
    TakeDefs(defs, *stored);
    TakeDefsExt(defsExt, *stored);
    return NoError;
}

} // namespace

// Gives the highest index, so a caller looping from 1 to it must expect APIERR_DELETED for some of
// them.
GSErrCode ACAPI_Attribute_GetNum(API_AttrTypeID typeID, API_AttributeIndex* count) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_GetNum"))
        return err;
    if (count == nullptr)
        return APIERR_BADPARS;
    if (!Sim::Attributes::IsValidType(typeID))
        return APIERR_BADID;
    *count = Sim::GetAttributes().Count(typeID);
    return NoError;
}

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_Get"))
        return err;
    if (attribute == nullptr)
        return APIERR_BADPARS;
    API_AttrTypeID type = attribute->header.typeID;
    if (!Sim::Attributes::IsValidType(type))
        return APIERR_BADID;
    API_AttributeIndex index = attribute->header.index;
    // Index 0 asks for a search by the name in the header; any other value is used as the index,
    // and the name is ignored.
    if (index == 0) {
        index = Sim::GetAttributes().FindByName(type, NameOf(attribute->header));
        if (index == 0)
            return APIERR_BADNAME;
    }
    Sim::StoredAttribute* stored = nullptr;
    if (GSErrCode err = Lookup(type, index, stored))
        return err;
    AnswerRecord(*stored, *attribute);
    return NoError;
}

GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_GetDef"))
        return err;
    if (defs == nullptr)
        return APIERR_BADPARS;
    Sim::StoredAttribute* stored = nullptr;
    if (GSErrCode err = Lookup(typeID, index, stored))
        return err;
    // Zeroed before the lists are made, because DisposeDefs goes through all three fields even
    // when the first allocation failed. Handles the caller still had in `defs` are overwritten,
    // not released.
    std::memset(defs, 0, sizeof(*defs));
    GSErrCode err = ToHandle(stored->dashItems, defs->ltype_dashItems);
    if (err == NoError)
        err = ToHandle(stored->fillLines, defs->fill_lineItems);
    if (err == NoError)
        err = ToHandle(stored->fillLineLengths, defs->fill_lineLength);
    // Either all lists are given out or none: those already made are released again.
    if (err != NoError)
        DisposeDefs(*defs);
    return err;
}

GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index,
                                    API_AttributeDefExt* defs) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_GetDefExt"))
        return err;
    if (defs == nullptr)
        return APIERR_BADPARS;
    Sim::StoredAttribute* stored = nullptr;
    if (GSErrCode err = Lookup(typeID, index, stored))
        return err;
    // As in ACAPI_Attribute_GetDef, the clean-up on failure relies on both fields being null or a
    // handle made here.
    std::memset(defs, 0, sizeof(*defs));
    GSErrCode err = ToHandle(stored->skins, defs->cwall_compItems);
    if (err == NoError)
        err = ToHandle(stored->lines, defs->cwall_compLItems);
    if (err != NoError)
        DisposeDefsExt(*defs);
    return err;
}

GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDef* defs) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_Create"))
        return err;
    return CreateAttribute(attribute, defs, nullptr);
}

GSErrCode ACAPI_Attribute_CreateExt(API_Attribute* attribute, API_AttributeDefExt* defs) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_CreateExt"))
        return err;
    return CreateAttribute(attribute, nullptr, defs);
}

GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDef* defs) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_Modify"))
        return err;
    return ModifyAttribute(attribute, defs, nullptr);
}

GSErrCode ACAPI_Attribute_ModifyExt(API_Attribute* attribute, API_AttributeDefExt* defs) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_ModifyExt"))
        return err;
    return ModifyAttribute(attribute, nullptr, defs);
}

// Fills in the index alone; the rest of the header stays as the caller gave it. An unknown name
// gives APIERR_BADNAME.
GSErrCode ACAPI_Attribute_Search(API_Attr_Head* head) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Attribute_Search"))
        return err;
    if (head == nullptr)
        return APIERR_BADPARS;
    if (!Sim::Attributes::IsValidType(head->typeID))
        return APIERR_BADID;
    API_AttributeIndex index = Sim::GetAttributes().FindByName(head->typeID, NameOf(*head));
    if (index == 0)
        return APIERR_BADNAME;
    head->index = index;
    return NoError;
}

// Releases the handles that ACAPI_Attribute_GetDef gave out and nulls the fields; the structure
// itself stays the caller's.
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_DisposeAttrDefsHdls"))
        return err;
    if (defs == nullptr)
        return APIERR_BADPARS;
    DisposeDefs(*defs);
    return NoError;
}

// The counterpart for ACAPI_Attribute_GetDefExt. The two structures have different fields, so each
// needs its own dispose call.
GSErrCode ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_DisposeAttrDefsHdlsExt"))
        return err;
    if (defs == nullptr)
        return APIERR_BADPARS;
    DisposeDefsExt(*defs);
    return NoError;
}
