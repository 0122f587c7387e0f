#include "Library/LibPartListing.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Core/MemoHolder.hpp"
#include "Library/LibPartCache.hpp"
#include "Library/LibPartGdlParams.hpp"
#include "Core/SelectedElements.hpp"
#include "Core/AddOnState.hpp"
#include "Json/JsonArrayText.hpp"

#include "ACAPinc.h"

#include <cmath>
#include <memory>

namespace {

const char* const PlatformName = "archicad";
const char* const ListingLanguage = "de";
constexpr UInt32 ElementListFilter = APIFilt_IsInStructureDisplay;

// Member names of a listed item.
const char* const ArchicadIdKey = "archicadId";
const char* const ObjectKey = "plainIntelligentObject";
const char* const AttributeListKey = "attributeList";

// The converted text is a temporary that ends with the return statement; building the std::string
// copies the bytes before that.
std::string Utf8(const GS::UniString& text) {
    return text.ToCStr(CC_UTF8).Str();
}

// ASCII is its own UTF-8 in every code page the host reads names in, so most
// names and texts need no conversion through the host's strings.
std::string GdlParamUtf8Name(const API_AddParType& param) {
    std::string name = GdlParamName(param);
    for (char c : name) {
        // Plain char may be signed: without the cast, byte 0xE4 would compare as -28 and pass for
        // ASCII.
        if (static_cast<unsigned char>(c) >= 0x80)
            return Utf8(GS::UniString(name.c_str(), CC_Default));
    }
    return name;
}

std::string GdlParamUtf8Text(const API_AddParType& param) {
    size_t n = 0;
    bool ascii = true;
    // The length test comes before the read, so a text that fills the field without a NUL ends at
    // the field's size. A single unit of 0x80 or more, such as 0x00E4, sends the whole text
    // through the host's conversion.
    for (; n < API_UAddParStrLen && param.value.uStr[n] != 0; ++n)
        ascii = ascii && param.value.uStr[n] < 0x80;
    if (!ascii)
        return Utf8(GS::UniString(std::u16string(param.value.uStr, n)));
    // Every unit is below 0x80 here, so narrowing 16 bits to a char loses nothing.
    return std::string(param.value.uStr, param.value.uStr + n);
}

// Drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3. The limits lie just inside the
// Int64 range of about 9.223e18, beyond which the cast would be undefined. A larger value such as
// 1e19, or one that is not finite, stays a double.
Json::Value TruncatedInteger(double value) {
    double whole = std::trunc(value);
    if (std::isfinite(whole) && whole >= -9.2e18 && whole <= 9.2e18)
        return Json::Value(static_cast<Json::Int64>(whole));
    return Json::Value(whole);
}

// The listed value of a simple parameter, or null when the type is not listed.
bool ListedValue(const API_AddParType& param, Json::Value& value) {
    // Array parameters are left out, since the cases below read a single value straight from the
    // record.
    if (param.typeMod != API_ParSimple)
        return false;
    switch (param.typeID) {
    case APIParT_CString:
        value = GdlParamUtf8Text(param);
        return true;
    case APIParT_Integer:
    case APIParT_LightSw:
    case APIParT_Intens:
    case APIParT_LineTyp:
    case APIParT_Mater:
    case APIParT_FillPat:
    case APIParT_PenCol:
        value = TruncatedInteger(param.value.real);
        return true;
    case APIParT_Length:
    case APIParT_Angle:
    case APIParT_RealNum:
    case APIParT_ColRGB:
        value = param.value.real;
        return true;
    case APIParT_Boolean:
        // The flag is stored as a real, so it is tested against a threshold: 0.0 gives false, 1.0
        // gives true.
        value = param.value.real > 0.1;
        return true;
    default:
        return false;
    }
}

// Reads one member of a filter entry as text. A missing key gives "-", which then matches only a
// name or text that is itself "-". A number becomes its text, 5 becoming "5". An array or object
// would make asString throw, so it clears `usable` instead and the entry matches nothing.
std::string FilterText(const Json::Value& entry, const char* key, bool& usable) {
    if (!entry.isMember(key))
        return "-";
    const Json::Value& member = entry[key];
    if (member.isArray() || member.isObject()) {
        usable = false;
        return std::string();
    }
    return member.asString();
}

// Whether a text parameter matches an entry of the attribute filter.
bool MatchesFilter(const Json::Value& entry, const std::string& name, const std::string& text) {
    // FilterText calls isMember, which the JSON library allows on an object but not on a text or
    // number.
    if (!entry.isObject())
        return false;
    bool usable = true;
    std::string id = FilterText(entry, "id", usable);
    std::string value = FilterText(entry, "value", usable);
    return usable && id == name && value == text;
}

// A filter that is not an array, null included, lets every type through, while an empty array lets
// none through. The comparison is case-sensitive, so "door" does not select "Door".
bool TypeRequested(const Json::Value& typeFilterList, const std::string& typeName) {
    if (!typeFilterList.isArray())
        return true;
    for (const Json::Value& entry : typeFilterList) {
        if (entry.isString() && entry.asString() == typeName)
            return true;
    }
    return false;
}

// The element's "attributeList". The list of a request is emptied for each
// element, never renewed: once an element listed a parameter, an element
// without any gets an empty array instead of null. `listedBefore` carries that.
// Counts the text parameters that the filter entries name.
Json::Value ListParameters(API_AddParType** params, bool& listedBefore, const Json::Value* filter,
                           Json::ArrayIndex* matches) {
    Json::Value attributeList(listedBefore ? Json::arrayValue : Json::nullValue);
    Int32 count = GdlParamCount(params);
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType& param = (*params)[i];
        Json::Value value;
        if (!ListedValue(param, value))
            continue;
        Json::Value entry;
        entry["id"] = GdlParamUtf8Name(param);
        // `matches` is touched only when there is a filter, so a caller passing a null filter may
        // pass null for it too; with a filter it must point to a counter.
        if (filter != nullptr && param.typeID == APIParT_CString && filter->isArray()) {
            for (const Json::Value& filterEntry : *filter) {
                if (MatchesFilter(filterEntry, entry["id"].asString(), value.asString())) {
                    ++*matches;
                    // Stopping at the first fitting entry makes one parameter count once at most.
                    break;
                }
            }
        }
        // The value is moved only now because the filter test above still reads it.
        entry["value"] = std::move(value);
        attributeList.append(std::move(entry));
        listedBefore = true;
    }
    return attributeList;
}

// Expects an object, window or door. Whatever is not an object is read through the door member, so
// a caller must sort out other types first.
Int32 LibraryIndexOf(const API_Element& element) {
    return element.header.typeID == API_ObjectID ? element.object.libInd : element.door.openingBase.libInd;
}

// A listed element as both listings give it: its id, its part's description and its values.
Json::Value ListedItem(const API_Guid& guid, Json::Value plainIntelligentObject, Json::Value attributeList) {
    Json::Value item;
    item[ArchicadIdKey] = Utf8(APIGuidToString(guid));
    item[ObjectKey] = std::move(plainIntelligentObject);
    item[AttributeListKey] = std::move(attributeList);
    return item;
}

// One element that can't be read is left out; the others are still listed.
void ReportUnreadable(const API_Guid& guid, const char* call, GSErrCode err) {
    VerboseReportF("Warning: selected element %s is not listed, %s: #%s", Utf8(APIGuidToString(guid)).c_str(),
                   call, ApiErrorName(err));
}

// Owns the location the host allocates for a library part, so that each `continue` or `return` in
// the loop frees it. A copy would delete the same location twice.
struct LocationHolder {
    IO::Location* location = nullptr;
    ~LocationHolder() { delete location; }
};

} // namespace

// Compares bytes, so case counts. For the folder "C:\lib", "C:\lib\a.gsm" is inside because a
// separator follows the prefix; "C:\lib2\a.gsm" shares the prefix but goes on with "2" and is
// outside. A folder that already ends with a separator needs the prefix alone. The folder's own
// path is not inside itself, and an empty folder contains nothing.
bool IsInsideFolder(const std::string& filePath, const std::string& folderPath) {
    if (folderPath.empty() || filePath.size() <= folderPath.size())
        return false;
    if (filePath.compare(0, folderPath.size(), folderPath) != 0)
        return false;
    char last = folderPath.back();
    if (last == '/' || last == '\\')
        return true;
    char next = filePath[folderPath.size()];
    return next == '/' || next == '\\';
}

StatusCode GetAllGdlElements(std::string& reply, const Json::Value& attributeFilterList,
                             const Json::Value& typeFilterList) {
    const GS::Array<GetAllGdlElements::Type> types = {
        {API_DoorID, "Door"}, {API_WindowID, "Window"}, {API_ObjectID, "Object"}};
    JsonArrayText listed;
    bool listedBefore = false;
    for (const GetAllGdlElements::Type& type : types) {
        if (!TypeRequested(typeFilterList, type.name))
            continue;
        GS::Array<API_Guid> guids;
        if (ACAPI_Element_GetElemList(static_cast<API_ElemTypeID>(type.typeID), &guids, ElementListFilter,
                                      APIVarId_Generic, APINULLGuid) != NoError)
            return StatusElementListError;
        for (const API_Guid& guid : guids) {
            API_Element element = {};
            element.header.guid = guid;
            if (ACAPI_Element_Get(&element) != NoError)
                continue;
            MemoHolder memo;
            if (ACAPI_Element_GetMemo(guid, &memo.Get(), GdlParamsMemoMask) != NoError)
                return StatusElementDatabaseError;
            Json::ArrayIndex matches = 0;
            Json::Value attributeList =
                ListParameters(memo->params, listedBefore, &attributeFilterList, &matches);
            if (matches != attributeFilterList.size())
                continue;
            Json::Value object;
            object["element_type"] = type.name;
            object["platform"] = PlatformName;
            object["lang"] = ListingLanguage;
            listed.Append(ListedItem(guid, std::move(object), std::move(attributeList)));
        }
    }
    reply = listed.Take();
    return StatusOk;
}

StatusCode GetSelectedGdlElements(std::string& reply) {
    SelectionReader selection;
    if (selection.Error() != NoError && selection.Error() != APIERR_NOSEL)
        return StatusSelectionError;
    JsonArrayText listed;
    bool listedBefore = false;
    const std::string& downloadFolder = AddOnGlobals().downloadFolderPath;
    for (const API_Neig& neig : selection.Items()) {
        API_NeigID neigID = neig.neigID;
        API_ElemTypeID type = API_ZombieElemID;
        ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type);
        if (type != API_WindowID && type != API_DoorID && type != API_ObjectID)
            continue;
        API_Element element = {};
        element.header.guid = neig.guid;
        if (GSErrCode err = ACAPI_Element_Get(&element)) {
            ReportUnreadable(neig.guid, "ACAPI_Element_Get", err);
            continue;
        }
        API_LibPart libPart = {};
        libPart.index = LibraryIndexOf(element);
        LocationHolder location;
        GSErrCode err = ACAPI_LibPart_Get(&libPart);
        location.location = libPart.location;
        if (err != NoError) {
            ReportUnreadable(neig.guid, "ACAPI_LibPart_Get", err);
            continue;
        }
        if (location.location == nullptr || !IsInsideFolder(location.location->NativePath(), downloadFolder))
            continue;
        const LibPartSubcategory* record = FindLibPart(libPart.index);
        if (record == nullptr)
            return StatusMissingUuidError;
        MemoHolder memo;
        if (ACAPI_Element_GetMemo(neig.guid, &memo.Get(), GdlParamsMemoMask) != NoError)
            return StatusElementDatabaseError;
        Json::Value attributeList = ListParameters(memo->params, listedBefore, nullptr, nullptr);
        Json::Value object;
        object["subcategory"] = record->subcategory;
        object["platform"] = PlatformName;
        listed.Append(ListedItem(neig.guid, std::move(object), std::move(attributeList)));
    }
    reply = listed.Take();
    return StatusOk;
}
