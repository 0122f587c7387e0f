#include "SimLibraries.hpp"
#include "SimOutput.hpp"
#include "SimSelectors.hpp"
#include "ACAPinc.h"
#include "Array.hpp"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace Sim {

Libraries& GetLibraries() {
    return Host::Get().Piece<Libraries>();
}

namespace {

// A GUID's text is hex digits and dashes: each unit is its byte, without the
// encoder every placed part's read would pass through.
void AppendGuid(const GS::Guid& guid, std::string& text) {
    const GS::UniString wide = guid.ToUniString();
    for (char16_t unit : wide.ToU16())
        text.push_back(static_cast<char>(unit));
}

} // namespace

std::string LibPart::UniqueId() const {
    std::string id;
    id.reserve(2 * 38 + 1);
    id += '{';
    AppendGuid(guid, id);
    id += "}-{";
    AppendGuid(revision, id);
    id += '}';
    return id;
}

namespace {

constexpr Int32 TextParameter = 12;
constexpr Int32 FirstParameterType = 1;
constexpr Int32 LastParameterType = 17;

std::u16string Utf16(const std::string& text) {
    return GS::UniString(text.c_str(), CC_UTF8).ToU16();
}

// Parses into a local first, so guid keeps its old value when the text is missing or malformed.
bool ReadGuid(const Json::Value& value, GS::Guid& guid) {
    if (!value.isString())
        return false;
    GS::Guid parsed;
    if (parsed.ConvertFromString(value.asCString()) != NoError)
        return false;
    guid = parsed;
    return true;
}

// Appends one value to the list that fits the type: texts for type 12, numbers for the others. A
// boolean is stored as 1.0 or 0.0, and a text given for a number type is refused rather than
// converted.
bool ReadValue(const Json::Value& value, Int32 typeCode, LibPartParameter& parameter) {
    if (typeCode == TextParameter) {
        if (!value.isString())
            return false;
        parameter.texts.push_back(Utf16(value.asString()));
        return true;
    }
    if (value.isBool()) {
        parameter.numbers.push_back(value.asBool() ? 1.0 : 0.0);
        return true;
    }
    if (!value.isNumeric())
        return false;
    parameter.numbers.push_back(value.asDouble());
    return true;
}

// Fills the parameter as it goes, so after a false return it may be half filled and has to be
// thrown away, as ReadLibPartFile does. The type is settled before any value is read, because
// ReadValue picks the list by it.
bool ReadParameter(const Json::Value& item, LibPartParameter& parameter, std::string& error) {
    if (!item.isObject() || !item["name"].isString() || item["name"].asString().empty()) {
        error = "parameter without a name";
        return false;
    }
    parameter.name = item["name"].asString();
    const Json::Value& type = item["type"];
    if (!type.isInt() || type.asInt() < FirstParameterType || type.asInt() > LastParameterType) {
        error = "parameter " + parameter.name + " has no valid type";
        return false;
    }
    parameter.typeCode = type.asInt();
    if (item.isMember("description")) {
        if (!item["description"].isString()) {
            error = "parameter " + parameter.name + " has a description that is no text";
            return false;
        }
        parameter.description = Utf16(item["description"].asString());
    }
    // The presence of "values" makes the parameter an array; a "value" beside it is then not
    // looked at.
    if (item.isMember("values")) {
        // Both dimensions must be given and at least 1. With dim1 2 and dim2 3 the list needs
        // exactly 6 values; 65536 by 65536 makes 4294967296 cells, which 32 bits would turn into 0
        // and so match an empty list.
        const Json::Value& values = item["values"];
        const Json::Value& dim1 = item["dim1"];
        const Json::Value& dim2 = item["dim2"];
        // The cell count in 64 bits: a product that wraps in 32 would pass with few
        // values and ask for the whole table later.
        if (!dim1.isInt() || !dim2.isInt() || dim1.asInt() < 1 || dim2.asInt() < 1 || !values.isArray() ||
            static_cast<uint64_t>(values.size()) !=
                static_cast<uint64_t>(dim1.asInt()) * static_cast<uint64_t>(dim2.asInt())) {
            error = "array parameter " + parameter.name + " does not match its dimensions";
            return false;
        }
        parameter.array = true;
        parameter.dim1 = dim1.asInt();
        parameter.dim2 = dim2.asInt();
        for (const Json::Value& value : values) {
            if (!ReadValue(value, parameter.typeCode, parameter)) {
                error = "array parameter " + parameter.name + " has a value of the wrong kind";
                return false;
            }
        }
        return true;
    }
    // A missing "value" reads as JSON null, which is neither text, boolean nor number, so it is
    // refused here as well.
    if (!ReadValue(item["value"], parameter.typeCode, parameter)) {
        error = "parameter " + parameter.name + " has no value of its kind";
        return false;
    }
    return true;
}

bool HasPartFileEnding(const fs::path& path) {
    std::string ext = path.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".gsm";
}

// Read with the C library's file: a reload reads every part file again, and a
// stream's set-up costs more than the small file's bytes.
bool ReadFileText(const std::string& path, std::string& text) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    text.clear();
    char buffer[16384];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0)
        text.append(buffer, count);
    return true;
}

} // namespace

bool ParseLibPart(const std::string& text, const std::string& path, LibPart& part, std::string& error) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string parseError;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &parseError) || !root.isObject()) {
        error = "is no JSON object";
        return false;
    }

    LibPart result;
    if (!root["name"].isString() || root["name"].asString().empty()) {
        error = "has no name";
        return false;
    }
    result.name = Utf16(root["name"].asString());
    if (!ReadGuid(root["guid"], result.guid)) {
        error = "has no valid guid";
        return false;
    }
    if (root.isMember("revision") && !ReadGuid(root["revision"], result.revision)) {
        error = "has no valid revision";
        return false;
    }
    if (root.isMember("parent")) {
        if (!root["parent"].isString()) {
            error = "has a parent that is no text";
            return false;
        }
        result.parent = root["parent"].asString();
    }
    static const char* const kTypes[] = {"door", "window", "object", "lamp"};
    const Json::Value& type = root["type"];
    if (!type.isString() || std::find_if(std::begin(kTypes), std::end(kTypes), [&](const char* t) {
                                return type.asString() == t;
                            }) == std::end(kTypes)) {
        error = "has no valid type";
        return false;
    }
    result.type = type.asString();
    if (root.isMember("parameters")) {
        const Json::Value& parameters = root["parameters"];
        if (!parameters.isArray()) {
            error = "has parameters that are no list";
            return false;
        }
        for (const Json::Value& item : parameters) {
            LibPartParameter parameter;
            if (!ReadParameter(item, parameter, error))
                return false;
            result.parameters.push_back(std::move(parameter));
        }
    }
    result.filePath = path;
    part = std::move(result);
    return true;
}

void Libraries::Load() {
    ++loadCount;
    parts.clear();
    ReadParts kept;
    for (const API_LibraryInfo& library : libraries) {
        const std::string& folder = library.location.NativePath();
        std::error_code ec;
        std::vector<fs::path> files;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && HasPartFileEnding(it->path()))
                files.push_back(it->path());
        }
        if (ec)
            GetOutput().Debug("Library folder cannot be read: " + folder + "\n");
        // Directory order is the file system's; sorted, indexes are the same on every run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            LibPart part;
            std::string error;
            bool read = false;
            // Whatever makes a file unreadable (a nesting deeper than the reader
            // holds, memory) skips that file only, as a broken file in a real library.
            try {
                read = ReadPart(file.string(), kept, part, error);
            } catch (const std::exception& e) {
                error = std::string("cannot be read: ") + e.what();
            } catch (...) {
                error = "cannot be read";
            }
            if (!read) {
                GetOutput().Debug("Library part skipped: " + file.string() + " " + error + "\n");
                continue;
            }
            part.libraryFolder = folder;
            parts.push_back(std::move(part));
        }
    }
    // Files gone from the folders are forgotten.
    readParts = std::move(kept);
}

bool Libraries::ReadPart(const std::string& path, ReadParts& kept, LibPart& part, std::string& error) {
    std::string text;
    if (!ReadFileText(path, text)) {
        error = "cannot be opened";
        return false;
    }
    auto known = kept.find(path);
    if (known == kept.end()) {
        auto node = readParts.extract(path);
        if (!node.empty())
            known = kept.insert(std::move(node)).position;
    }
    // The text, not the file's length and time: two writes within one step of
    // the file system's clock leave the same time.
    if (known != kept.end() && known->second.text == text) {
        part = known->second.part;
        return true;
    }
    if (!ParseLibPart(text, path, part, error)) {
        if (known != kept.end())
            kept.erase(known);
        return false;
    }
    kept[path] = ReadFile{std::move(text), part};
    return true;
}

// Indexes run from 1: with three loaded parts 1 to 3 are valid, while 0 and 4 give null. The
// pointer leads into the parts vector and holds only until that list changes.
const LibPart* Libraries::Part(Int32 libIndex) const {
    if (libIndex < 1 || static_cast<size_t>(libIndex) > parts.size())
        return nullptr;
    return &parts[static_cast<size_t>(libIndex) - 1];
}

Int32 Libraries::IndexOfMainGuid(const std::string& uniqueId) {
    auto head = [](const std::string& text) {
        // 38 characters are the 36 of a GUID with its hyphens plus two braces. A full
        // "{guid}-{revision}" is cut to its main GUID, so the revision plays no part in the match.
        std::string upper = text.substr(0, 38);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return upper;
    };
    if (indexedLoad != loadCount || indexedParts != parts.size()) {
        byMainGuid.clear();
        // emplace keeps an existing entry, so of several parts with the same main GUID the one
        // with the lowest index is found.
        for (size_t i = 0; i < parts.size(); ++i)
            byMainGuid.emplace(head(parts[i].UniqueId()), static_cast<Int32>(i + 1));
        indexedParts = parts.size();
        indexedLoad = loadCount;
    }
    auto it = byMainGuid.find(head(uniqueId));
    return it == byMainGuid.end() ? 0 : it->second;
}

namespace {

GSErrCode GetLibrariesHandler(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    auto& list = *static_cast<GS::Array<API_LibraryInfo>*>(par1);
    list.Clear();
    for (const API_LibraryInfo& library : GetLibraries().libraries)
        list.Push(library);
    return NoError;
}

GSErrCode SetLibrariesHandler(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    const auto& list = *static_cast<const GS::Array<API_LibraryInfo>*>(par1);
    // The new list is built apart from the project's own. An entry without a location ends the
    // call before anything is replaced, and the old libraries and parts stay in place.
    std::vector<API_LibraryInfo> libraries;
    for (const API_LibraryInfo& library : list) {
        if (library.location.IsEmpty())
            return APIERR_BADPARS;
        API_LibraryInfo record = library;
        // A library given without a name takes the last component of its location.
        if (record.name.IsEmpty()) {
            IO::Name name;
            record.location.GetLastLocalName(&name);
            record.name = name.ToString();
        }
        libraries.push_back(record);
    }
    Libraries& state = GetLibraries();
    state.libraries = std::move(libraries);
    // The list has to be in place before this call, since Load reads the folders from it.
    state.Load();
    return NoError;
}

GSErrCode ReloadLibrariesHandler(void*, void*, void*, void*) {
    GetLibraries().Load();
    return NoError;
}

GSErrCode GetElemTypeNameHandler(void* par1, void* par2, void*, void*) {
    if (par2 == nullptr)
        return APIERR_BADPARS;
    static const struct {
        Int32 type;
        const char* name;
    } kNames[] = {{API_WallID, "Wall"},     {API_ColumnID, "Column"}, {API_BeamID, "Beam"},
                  {API_WindowID, "Window"}, {API_DoorID, "Door"},     {API_ObjectID, "Object"},
                  {API_LampID, "Lamp"},     {API_SlabID, "Slab"},     {API_RoofID, "Roof"},
                  {API_MeshID, "Mesh"},     {API_ShellID, "Shell"}};
    Int32 type = static_cast<Int32>(reinterpret_cast<GSIntPtr>(par1));
    auto localised = GetLibraries().typeNames.find(type);
    if (localised != GetLibraries().typeNames.end()) {
        *static_cast<GS::UniString*>(par2) = GS::UniString(localised->second);
        return NoError;
    }
    for (const auto& entry : kNames) {
        if (entry.type == type) {
            *static_cast<GS::UniString*>(par2) = GS::UniString(entry.name, CC_UTF8);
            return NoError;
        }
    }
    return APIERR_BADID;
}

const SelectorRegistration kSelectors[] = {
    {APIEnv_GetLibrariesID, GetLibrariesHandler},
    {APIEnv_SetLibrariesID, SetLibrariesHandler},
    {APIDo_ReloadLibrariesID, ReloadLibrariesHandler},
    {APIAny_GetElemTypeNameID, GetElemTypeNameHandler},
};

} // namespace

} // namespace Sim
