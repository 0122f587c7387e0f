/*
 * Reads the library part behind a placed element and carries GDL parameter values between host
 * records and the exchange's own. Reading fetches the part and the element's memo, then fills
 * identity, parent name and, for a whole read, the parameter table. Writing matches host records
 * to incoming values by name and changes them in place; a value that does not fit is refused alone
 * and the others go on. An optional cache keeps ids, parent name and subtype answer per library
 * index, and takes in only answers that hold for the part, not failed calls.
 */
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Core/HostText.hpp"
#include "Core/HostUtilities.hpp"
#include "Core/MemoHolder.hpp"
#include "Core/Units.hpp"

#include "ACAPinc.h"
#include "BM.hpp"
#include "Round.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

const char* const FixedSubtypeUnID =
    "{103E8D2C-8230-42E1-9597-46F84CCE28C0}-{00000000-0000-0000-0000-000000000000}";

namespace {

// Counted in UTF-16 units without the terminator, so a cell of a text array takes up to 256 units.
constexpr size_t GdlTextLimit = 255;

// A text that reads the same as the host's bytes and as a UniString.
bool IsAscii(std::string_view text) {
    // The cast matters where char is signed: the byte 0xE9 would be negative there and pass as
    // below 0x80.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Deletes the file location that the host hands out with a library-part record.
struct LocationOwner {
    explicit LocationOwner(API_LibPart& part) : part(part) {}
    // Runs on each way out of the function that holds the owner, including the error returns. With
    // no location set, the delete does nothing.
    ~LocationOwner() {
        delete part.location;
        part.location = nullptr;
    }
    // A copy would delete the same location a second time.
    LocationOwner(const LocationOwner&) = delete;
    LocationOwner& operator=(const LocationOwner&) = delete;
    // Only a reference, so the record has to be declared before its owner and outlive it.
    API_LibPart& part;
};

API_LibPart ZeroLibPart() {
    API_LibPart part;
    // Zeroing also makes the location pointer null, which LocationOwner relies on when the host
    // call fails before setting it.
    std::memset(&part, 0, sizeof(part));
    return part;
}

std::string ParamName(const API_AddParType& param) {
    // The length is bounded by the field's size because a name that fills the field has no
    // terminator.
    return std::string(param.name, strnlen(param.name, sizeof(param.name)));
}

GS::UniString ParamKey(const API_AddParType& param) {
    // Collecting and importing both build their keys here, so a name read from the host finds the
    // same parameter again.
    std::string name = ParamName(param);
    return GS::UniString(name.c_str(), static_cast<USize>(name.size()), CC_Default);
}

bool IsTextType(Int32 type) {
    // Separators and titles count as text so that numbers are refused for them; a string is
    // accepted for APIParT_CString only.
    return type == APIParT_CString || type == APIParT_Separator || type == APIParT_Title;
}

bool RoundsToInteger(Int32 type) {
    switch (type) {
    case APIParT_Integer:
    case APIParT_LightSw:
    case APIParT_LineTyp:
    case APIParT_PenCol:
    case APIParT_Boolean:
    case APIParT_Profile:
        return true;
    default:
        return false;
    }
}

// The host parameter's type decides, not the kind of the JSON number: 7 and
// 7.0 are the same material.
double ConvertNumber(const API_AddParType& param, double value, const AttributeHandler& handler) {
    // A length of 1200 becomes 1.2 and an angle of 180 becomes pi. Surface, fill and
    // building-material numbers are the sender's indices and are replaced by this project's. An
    // integer type rounds 2.6 to 3, and a type not named here or in RoundsToInteger keeps its
    // fraction.
    switch (param.typeID) {
    case APIParT_Length:
        return value * MetresPerMillimetre;
    case APIParT_Angle:
        return value * RadiansPerDegree;
    case APIParT_Mater:
        return static_cast<double>(handler.GetSurfaceIndex(RoundToLong(value)));
    case APIParT_FillPat:
        return static_cast<double>(handler.GetFillIndex(RoundToLong(value)));
    case APIParT_BuildingMaterial:
        return static_cast<double>(handler.GetBuildingMaterialIndex(RoundToLong(value)));
    default:
        return RoundsToInteger(param.typeID) ? static_cast<double>(RoundToLong(value)) : value;
    }
}

bool IsNumberKind(UInt32 kind) {
    return kind == Bim::BimGdlParam::KindBool || kind == Bim::BimGdlParam::KindInteger ||
           kind == Bim::BimGdlParam::KindReal;
}

// The handle size of a table, or -1 when it cannot be one handle.
Int32 HandleSize(UInt64 units, UInt64 unitSize) {
    const UInt64 bytes = units * unitSize;
    // Dividing back shows whether the product has wrapped around. Zero units are let through
    // without the division and give size 0.
    if (units != 0 && bytes / units != unitSize)
        return -1;
    // Handle sizes are Int32: 20000 by 20000 doubles need 3.2e9 bytes, more than 2147483647, and
    // give -1.
    return bytes > static_cast<UInt64>(std::numeric_limits<Int32>::max()) ? -1 : static_cast<Int32>(bytes);
}

GSErrCode Refuse(const char* format, const API_AddParType& param) {
    // The format must hold exactly one %s, for the parameter's name.
    Log(format, ParamName(param).c_str());
    return GdlParamRefused;
}

// A table too big for one handle, or no memory for it: refused like a value of
// another kind, the record unchanged.
GSErrCode RefuseTable() {
    Log("Error: BMAllocateHandle: #%s", ApiErrorName(APIERR_MEMFULL));
    return GdlParamRefused;
}

GSErrCode ApplyNumberArray(API_AddParType& param, const Bim::BimGdlParam& incoming,
                           const AttributeHandler& handler) {
    const USize dim1 = incoming.GetDim1();
    const USize dim2 = incoming.GetDim2();
    // One factor is widened first, so the cell count is multiplied in 64 bits and cannot wrap
    // before HandleSize sees it.
    const Int32 size = HandleSize(static_cast<UInt64>(dim1) * dim2, sizeof(double));
    if (size < 0)
        return RefuseTable();
    // Filled completely before it replaces the record's handle; nothing fails after this.
    GSHandle cells = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (cells == nullptr)
        return RefuseTable();
    double* values = reinterpret_cast<double*>(*cells);
    const auto& rows = incoming.GetNumberTable();
    // The dimensions decide the size, not the rows present. For 2 by 3 with the rows 1, 2 and 4,
    // 5, 6 the cells become 1, 2, 0, 4, 5, 6, before conversion. Rows missing at the end keep the
    // zeros of the cleared handle.
    for (USize row = 0; row < dim1 && row < rows.GetSize(); ++row) {
        for (USize column = 0; column < dim2; ++column) {
            values[row * dim2 + column] =
                column < rows[row].GetSize() ? ConvertNumber(param, rows[row][column], handler) : 0.0;
        }
    }
    BMKillHandle(&param.value.array);
    param.value.array = cells;
    // The array takes the incoming dimensions, so it may grow or shrink. They have to change
    // together with the handle, since they tell a reader how many cells it holds.
    param.dim1 = static_cast<Int32>(dim1);
    param.dim2 = static_cast<Int32>(dim2);
    return NoError;
}

GSErrCode ApplyTextArray(API_AddParType& param, const Bim::BimGdlParam& incoming) {
    const USize dim1 = incoming.GetDim1();
    const USize dim2 = incoming.GetDim2();
    const auto& rows = incoming.GetStringTable();
    auto cellLength = [&rows](USize row, USize column) -> size_t {
        // A cell that the dimensions promise but the table lacks counts as an empty text.
        if (row >= rows.GetSize() || column >= rows[row].GetSize())
            return 0;
        const GS::UniString& text = rows[row][column];
        // Both passes below take the length from here, so the space counted first is exactly what
        // is written later.
        return WholeUtf16Prefix(text.ToUStr(), text.GetLength(), GdlTextLimit);
    };
    // The texts lie end to end, each with its terminator. The cells "AB", "" and "C" need 3 + 1 +
    // 2 = 6 units, which is 12 bytes.
    UInt64 units = 0;
    for (USize row = 0; row < dim1; ++row) {
        for (USize column = 0; column < dim2; ++column)
            units += cellLength(row, column) + 1;
    }
    const Int32 size = HandleSize(units, sizeof(GS::uchar_t));
    if (size < 0)
        return RefuseTable();
    // Filled completely before it replaces the record's handle; nothing fails after this.
    GSHandle texts = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (texts == nullptr)
        return RefuseTable();
    GS::uchar_t* at = reinterpret_cast<GS::uchar_t*>(*texts);
    for (USize row = 0; row < dim1; ++row) {
        for (USize column = 0; column < dim2; ++column) {
            const size_t length = cellLength(row, column);
            if (length > 0)
                std::memcpy(at, rows[row][column].ToUStr(), length * sizeof(GS::uchar_t));
            at[length] = 0;
            // Steps over the text and its terminator to where the next cell starts; an empty cell
            // moves on by one unit.
            at += length + 1;
        }
    }
    BMKillHandle(&param.value.array);
    param.value.array = texts;
    param.dim1 = static_cast<Int32>(dim1);
    param.dim2 = static_cast<Int32>(dim2);
    return NoError;
}

} // namespace

GSErrCode FindLibPartByGuid(const GS::Guid& mainGuid, GS::UniString& name) {
    // Cleared before the search, so a caller that ignores the error finds an empty name and not an
    // old one.
    name.Clear();
    API_LibPart part = ZeroLibPart();
    LocationOwner owner(part);
    // The host field holds two GUIDs in braces joined by a dash. Only the first is known here, so
    // the second is written as zeros.
    const std::string key =
        "{" + mainGuid.ToUniString().ToCStr(CC_Default).Str() + "}-{00000000-0000-0000-0000-000000000000}";
    CopyToHostField(key, part.ownUnID);
    if (GSErrCode err = ACAPI_LibPart_Search(&part, false, false)) {
        // Logged for debugging only, because a parent that is not found is an ordinary answer for
        // ReadElementLibPart.
        DebugLog("Debug: ACAPI_LibPart_Search: %s", ApiErrorName(err));
        return err;
    }
    name = HostFieldText(part.docu_UName);
    return NoError;
}

GSErrCode ReadElementLibPart(const API_Guid& element, Int32 libInd, Bim::BimLibraryPart& target,
                             Bim::LibPartLookupCache* cache, Bim::HostReadDepth depth) {
    API_LibPart part = ZeroLibPart();
    // The index selects the part to get, so it has to be set before the call.
    part.index = libInd;
    LocationOwner owner(part);
    if (GSErrCode err = ACAPI_LibPart_Get(&part)) {
        Log("Error: ACAPI_LibPart_Get: %s", ApiErrorName(err));
        return err;
    }
    MemoHolder memo;
    // Both host calls come before the first write to the target, so a failure of either leaves it
    // unchanged. The memo is fetched at either depth, although only a whole read uses its
    // parameters.
    if (GSErrCode err = ACAPI_Element_GetMemo(element, &memo.Get(), GdlParamsMemoMask)) {
        Log("Error: ACAPI_Element_GetMemo: %s", ApiErrorName(err));
        return err;
    }
    const bool whole = depth == Bim::HostReadDepth::Whole;
    target.typeId = static_cast<UInt32>(part.typeID);
    target.libInd = part.index;
    // Views into the part record, valid as long as it lives; texts that are kept are copied below.
    const std::string_view ownText(part.ownUnID, strnlen(part.ownUnID, sizeof(part.ownUnID)));
    const std::string_view parentText(part.parentUnID, strnlen(part.parentUnID, sizeof(part.parentUnID)));
    if (whole) {
        target.name = HostFieldText(part.docu_UName);
        target.fileName = HostFieldText(part.file_UName);
        target.location = part.location != nullptr ? *part.location : IO::Location();
        target.ownUnID = GS::UniString(ownText.data(), static_cast<USize>(ownText.size()), CC_Default);
    }
    // Without a cache this stays null, and each later use tests for that, so the function then
    // asks the host each time.
    Bim::LibPartLookupCache::Entry* known = cache != nullptr ? &cache->Of(libInd) : nullptr;
    const Bim::LibPartLookupCache::Ids* ids = known != nullptr ? known->IdsOf(ownText, parentText) : nullptr;
    // A binding keeps the parent's text only for the subtype check, which can
    // take it from the cache.
    if (whole || ids == nullptr)
        target.parentUnID =
            GS::UniString(parentText.data(), static_cast<USize>(parentText.size()), CC_Default);
    // With known ids neither text has to be parsed again.
    if (ids != nullptr) {
        target.archicadId = ids->own;
        target.parentGuid = ids->parent;
    } else {
        target.archicadId = GuidFromString(ownText.data(), ownText.size());
        target.parentGuid = GuidFromString(parentText.data(), parentText.size());
        // A text that does not parse is logged again at each placement: it is not kept.
        if (known != nullptr && !target.archicadId.IsNull() && !target.parentGuid.IsNull() &&
            IsAscii(ownText) && IsAscii(parentText))
            known->ids = Bim::LibPartLookupCache::Ids{std::string(ownText), std::string(parentText),
                                                      target.archicadId, target.parentGuid};
    }
    // This tests whether an answer is stored, not whether the name is filled: an empty stored name
    // means the parent was looked for and not found.
    if (known != nullptr && known->parent) {
        if (whole)
            target.parent = *known->parent;
    } else {
        // A parent that is not found leaves the name empty; a failed search is
        // not the part's answer, and the next placement asks again.
        GS::UniString parent;
        // With a cache, a binding read stores the answer too, though it takes no name itself, so a
        // later whole read of the same part can skip the search.
        const GSErrCode err = FindLibPartByGuid(target.parentGuid, parent);
        if (known != nullptr && (err == NoError || err == APIERR_BADNAME))
            known->parent = parent;
        if (whole)
            target.parent = std::move(parent);
    }
    return whole ? CollectGdlParams(memo->params, target) : NoError;
}

GSErrCode CollectGdlParams(API_AddParType** params, Bim::BimLibraryPart& target) {
    const Int32 count = GdlParamCount(params);
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType& record = (*params)[i];
        GS::UniString name = ParamKey(record);
        // The first record of a name wins. The table is not cleared here, so names the target
        // already had keep their values as well.
        if (!target.parameters.ContainsKey(name))
            target.parameters.Add(name, Bim::BimGdlParam(record));
    }
    return NoError;
}

GSErrCode ApplyGdlParamValue(API_AddParType& param, const Bim::BimGdlParam& incoming,
                             const AttributeHandler& handler) {
    const UInt32 kind = incoming.GetValueKind();
    // The checks go from the kind of value to array against single value and then to text against
    // number. Each refusal comes before a write, so a refused record is left as it was.
    if (kind == Bim::BimGdlParam::KindNotSet)
        return Refuse("Error: Unknown parameter type '%s'", param);
    if (kind == Bim::BimGdlParam::KindNone) {
        Log("Warning: This parameter hasn't value '%s'", ParamName(param).c_str());
        // Counts as success although nothing is written, so ImportGdlParams adds it to the applied
        // ones.
        return NoError;
    }
    const bool hostArray = param.typeMod == API_ParArray;
    if (incoming.IsArray()) {
        if (!hostArray)
            return Refuse("Error: Different parameter type '%s'", param);
        if (IsNumberKind(kind)) {
            // A number table may go to a parameter of another number type, as ConvertNumber adapts
            // each cell, but never to a text type.
            if (IsTextType(param.typeID))
                return Refuse("Error: Different parameter type '%s'", param);
            return ApplyNumberArray(param, incoming, handler);
        }
        if (param.typeID != APIParT_CString)
            return Refuse("Error: Different parameter type '%s'", param);
        return ApplyTextArray(param, incoming);
    }
    if (hostArray)
        return Refuse("Error: Different parameter type: '%s'", param);
    if (kind == Bim::BimGdlParam::KindString) {
        if (param.typeID != APIParT_CString)
            return Refuse("Error: Different parameter type '%s'", param);
        CopyToHostField(incoming.GetStringValue(), param.value.uStr);
        return NoError;
    }
    if (IsTextType(param.typeID))
        return Refuse("Error: Different parameter type '%s'", param);
    // Integers, switches and attribute indices are stored as real numbers too, which is why
    // ConvertNumber returns a double for each type.
    param.value.real = ConvertNumber(param, incoming.GetNumValue(), handler);
    return NoError;
}

GSErrCode ImportGdlParams(API_AddParType** params, Int32 count, const Bim::BimLibraryPart& incoming,
                          const AttributeHandler& handler) {
    // Never past the records the handle holds, whatever count the caller has.
    const Int32 records = std::min(count, GdlParamCount(params));
    int found = 0;
    int applied = 0;
    int refused = 0;
    for (Int32 i = 0; i < records; ++i) {
        API_AddParType& record = (*params)[i];
        // The host's records lead the loop, so an incoming parameter that the part does not have
        // is passed over without a warning.
        const Bim::BimGdlParam* value = incoming.parameters.GetPtr(ParamKey(record));
        if (value == nullptr)
            continue;
        ++found;
        // A refusal is only counted and the loop goes on, so one bad value does not hold back the
        // others. The function returns NoError even then.
        if (ApplyGdlParamValue(record, *value, handler) == NoError)
            ++applied;
        else
            ++refused;
    }
    DebugLog("Debug: Import Gdl Parameter: %d", static_cast<int>(incoming.parameters.GetSize()));
    DebugLog("Debug: Founded Gdl Parameter: %d", found);
    DebugLog("Debug: Success Gdl Parameter: %d", applied);
    DebugLog("Debug: Errored Gdl Parameter: %d", refused);
    return NoError;
}

bool GdlParamsEqual(const Bim::BimLibraryPart& current, const Bim::BimLibraryPart& incoming,
                    const AttributeHandler& handler) {
    // Only incoming parameters are compared. Further parameters of the current part do not matter,
    // and an empty incoming table is always equal.
    for (const auto& entry : incoming.parameters) {
        const Bim::BimGdlParam* have = current.parameters.GetPtr(entry.first);
        if (have == nullptr || !Bim::IsSameGdlParam(*have, entry.second, handler))
            return false;
    }
    return true;
}

bool IsFixedSubtypeDescendant(const Bim::BimLibraryPart& part, Bim::LibPartLookupCache* cache) {
    Bim::LibPartLookupCache::Entry* known = cache != nullptr ? &cache->Of(part.libInd) : nullptr;
    // Asks whether an answer is stored, since a stored false is as final as a stored true.
    if (known != nullptr && known->fixedSubtype)
        return *known->fixedSubtype;
    // A binding read from the cache left the text there.
    std::string parent =
        part.parentUnID.IsEmpty() && known != nullptr && known->ids && known->ids->parent == part.parentGuid
            ? known->ids->parentText
            : part.parentUnID.ToCStr(CC_Default).Str();
    // The host answers through its error code: NoError for a descendant, APIERR_NOTSUBTYPEOF for
    // none. The casts are needed because the call takes pointers to non-const data.
    const GSErrCode err = ACAPI_Goodies(APIAny_CheckLibPartSubtypeOfID, const_cast<char*>(parent.c_str()),
                                        const_cast<char*>(FixedSubtypeUnID), nullptr);
    const bool descends = err == NoError;
    // Only the host's yes and no are the part's answer; a failed check is asked again.
    if (known != nullptr && (descends || err == APIERR_NOTSUBTYPEOF))
        known->fixedSubtype = descends;
    // A failed check also gives false, the same as a clear no; only the cache tells the two apart.
    return descends;
}

GS::HashSet<short> CollectGdlFillIndexes(const Bim::BimGdlParam& param) {
    GS::HashSet<short> indexes;
    // Values of other kinds, real numbers included, give an empty set.
    if (param.GetValueKind() != Bim::BimGdlParam::KindInteger)
        return indexes;
    if (!param.IsArray()) {
        indexes.Add(RoundToShort(param.GetNumValue()));
        return indexes;
    }
    // Repeated indices collapse in the set: the rows 3, 3 and 7, 4 give 3, 4 and 7.
    for (const auto& row : param.GetNumberTable()) {
        for (double value : row)
            indexes.Add(RoundToShort(value));
    }
    return indexes;
}
