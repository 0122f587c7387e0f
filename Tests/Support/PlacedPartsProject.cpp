/*
 * Builds a simulated project with a chosen number of placed doors, windows and objects, together
 * with the JSON requests and reply trees that go with it. GeneratePlacedParts writes the part
 * files, loads the libraries, places the elements and records their GUIDs in placing order. The
 * reply trees and BatchUpdateItems work from those recorded texts alone. GetAllReplyTree also
 * relies on the repeating order of Kinds, so guidTexts must keep the order in which it was filled.
 */
#include "PlacedPartsProject.hpp"
#include "PartFiles.hpp"

#include "Core/AddOnState.hpp"
#include "Library/LibPartCache.hpp"

#include "SimDatabase.hpp"
#include "SimHost.hpp"
#include "SimLibraries.hpp"
#include "SimSelection.hpp"

namespace TestSupport {

const char* const PlacedPartsSubcategory = "Seating";
// The file name here, the update name below and the file that GeneratePlacedParts writes to the
// download folder belong together; change them as one.
const char* const PlacedPartsUpdateUrl = "http://127.0.0.1:9/Part.gsm";
const char* const PlacedPartsUpdateName = "Part";

namespace {

// Fifteen simple parameters of mixed types and one array, which is never listed.
const char* const Parameters = R"(
    { "name": "A", "type": 2, "value": 0.9 },
    { "name": "B", "type": 2, "value": 2.1 },
    { "name": "ZZYZX", "type": 2, "value": 0.05 },
    { "name": "Manufacturer", "type": 12, "value": "Acme" },
    { "name": "Model", "type": 12, "value": "Series \"7\"" },
    { "name": "Finish", "type": 12, "value": "Oak, oiled" },
    { "name": "Code", "type": 12, "value": "QX-1200" },
    { "name": "count", "type": 1, "value": 2 },
    { "name": "leaves", "type": 1, "value": 1 },
    { "name": "pen", "type": 11, "value": 5 },
    { "name": "mat", "type": 9, "value": 12 },
    { "name": "angle", "type": 3, "value": 1.5 },
    { "name": "lining", "type": 13, "value": 1 },
    { "name": "hidden", "type": 13, "value": 0 },
    { "name": "mirrored", "type": 13, "value": 0 },
    { "name": "widths", "type": 2, "dim1": 2, "dim2": 3, "values": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6] })";

struct ListedParameter {
    const char* id;
    Json::Value value;
};

// The values above as the listings give them.
const std::vector<ListedParameter>& ListedParameters() {
    // Must be kept in step with Parameters by hand, in order and in JSON type: the type 13 values
    // 1, 0 and 0 stand here as true, false and false, count stays the integer 2, and the array
    // widths is left out.
    static const std::vector<ListedParameter> listed = {{"A", 0.9},
                                                        {"B", 2.1},
                                                        {"ZZYZX", 0.05},
                                                        {"Manufacturer", "Acme"},
                                                        {"Model", "Series \"7\""},
                                                        {"Finish", "Oak, oiled"},
                                                        {"Code", "QX-1200"},
                                                        {"count", 2},
                                                        {"leaves", 1},
                                                        {"pen", 5},
                                                        {"mat", 12},
                                                        {"angle", 1.5},
                                                        {"lining", true},
                                                        {"hidden", false},
                                                        {"mirrored", false}};
    return listed;
}

struct Kind {
    API_ElemTypeID type;
    const char* typeName;
    const char* part;
    const char* guid;
    // Address of a subtype constant defined in PartFiles.cpp, read through *kind.parent when the
    // part file is written.
    const char* const* parent;
    const char* partType;
};

// The order counts twice: elements are placed in this cycle, and GetAllReplyTree lists the types
// in the same sequence. Each part needs its own main GUID and a name that IndexOfPart can tell
// apart.
const Kind Kinds[] = {
    {API_DoorID, "Door", "Door", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", &DoorSubtype, "door"},
    {API_WindowID, "Window", "Window", "7B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", &WindowSubtype, "window"},
    {API_ObjectID, "Object", "Chair", "8B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", &ObjectSubtype, "object"},
};
constexpr size_t KindCount = sizeof(Kinds) / sizeof(Kinds[0]);

// Only extends the list; the caller runs Load once after both folders are in it.
void AddLibrary(const std::string& folder) {
    API_LibraryInfo info;
    info.location = IO::Location(GS::UniString(folder.c_str(), CC_UTF8));
    Sim::GetLibraries().libraries.push_back(info);
}

Json::Value AttributeList() {
    Json::Value list(Json::arrayValue);
    for (const ListedParameter& parameter : ListedParameters()) {
        Json::Value entry;
        entry["id"] = parameter.id;
        entry["value"] = parameter.value;
        list.append(std::move(entry));
    }
    return list;
}

} // namespace

// Gives false when a written part does not turn up in the loaded libraries. That is checked before
// anything is placed, so the project then holds its origin but no GUIDs.
bool GeneratePlacedParts(size_t elements, PartOrigin origin, PlacedPartsProject& project) {
    project = PlacedPartsProject();
    project.origin = origin;
    const std::string library = Sim::Host::Get().MachinePath("Library");
    const std::string downloads = Sim::Host::Get().MachinePath("Downloads/Quillane");
    AddOnGlobals().downloadFolderPath = downloads;
    const std::string& partFolder = origin == PartOrigin::DownloadFolder ? downloads : library;
    for (const Kind& kind : Kinds)
        WritePart(partFolder, std::string(kind.part) + ".gsm",
                  PartFile(kind.part, kind.guid, *kind.parent, kind.partType, Parameters));
    // The update part goes to the download folder for either origin; with the parts in the library
    // folder it is the only file written there.
    WritePart(downloads, std::string(PlacedPartsUpdateName) + ".gsm",
              PartFile(PlacedPartsUpdateName, "9B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object",
                       Parameters));
    AddLibrary(library);
    AddLibrary(downloads);
    Sim::Libraries& libraries = Sim::GetLibraries();
    // Comes after all files and both folders are in place, because the indexes looked up next are
    // positions in the loaded list.
    libraries.Load();

    Int32 indexes[KindCount];
    for (size_t k = 0; k < KindCount; ++k) {
        indexes[k] = IndexOfPart(Kinds[k].part);
        if (indexes[k] == 0)
            return false;
        // Enters the parts of the download folder in the cache under the subcategory that
        // GetSelectionReplyTree puts in its items.
        if (origin == PartOrigin::DownloadFolder)
            RememberLibPart(indexes[k], PlacedPartsSubcategory);
    }
    if (IndexOfPart(PlacedPartsUpdateName) == 0)
        return false;

    project.guids.reserve(elements);
    project.guidTexts.reserve(elements);
    // Kinds take turns: seven elements give doors at 0, 3 and 6, windows at 1 and 4, and objects
    // at 2 and 5.
    for (size_t i = 0; i < elements; ++i) {
        const API_Guid guid = Place(Kinds[i % KindCount].type, indexes[i % KindCount]);
        project.guids.push_back(guid);
        project.guidTexts.push_back(APIGuidToString(guid).ToCStr(CC_UTF8).Str());
    }
    return true;
}

void SelectAllPlacedParts(const PlacedPartsProject& project) {
    Sim::Select(project.guids);
}

Json::Value GetAllReplyTree(const PlacedPartsProject& project) {
    // Starts as null and becomes an array with the first append, so a project without elements
    // gives null and not an empty array.
    Json::Value listed;
    // GET-ALL lists by type, doors first; within a type in placing order.
    for (size_t k = 0; k < KindCount; ++k) {
        // Starting at k and stepping by KindCount picks out one kind: of seven elements, k = 1
        // visits 1 and 4, the windows.
        for (size_t i = k; i < project.guidTexts.size(); i += KindCount) {
            Json::Value item;
            item["archicadId"] = project.guidTexts[i];
            Json::Value& object = item["plainIntelligentObject"];
            object["element_type"] = Kinds[k].typeName;
            object["platform"] = "archicad";
            object["lang"] = "de";
            item["attributeList"] = AttributeList();
            listed.append(std::move(item));
        }
    }
    return listed;
}

// Keeps the placing order, unlike the grouping by type in GetAllReplyTree. Each item carries the
// subcategory, as suits a project whose parts come from the download folder.
Json::Value GetSelectionReplyTree(const PlacedPartsProject& project) {
    Json::Value listed;
    for (const std::string& guidText : project.guidTexts) {
        Json::Value item;
        item["archicadId"] = guidText;
        Json::Value& object = item["plainIntelligentObject"];
        object["subcategory"] = PlacedPartsSubcategory;
        object["platform"] = "archicad";
        item["attributeList"] = AttributeList();
        listed.append(std::move(item));
    }
    return listed;
}

Json::Value BatchUpdateItems(const PlacedPartsProject& project, size_t count) {
    Json::Value items(Json::arrayValue);
    if (count == 0 || project.guidTexts.empty())
        return items;
    // Spreads the items over the project: 10 elements and a count of 4 give a stride of 2 and
    // elements 0, 2, 4 and 6. With fewer elements than items the stride is 1 and the remainder
    // below wraps, so 2 elements and a count of 5 give 0, 1, 0, 1, 0.
    const size_t stride = project.guidTexts.size() >= count ? project.guidTexts.size() / count : 1;
    for (size_t i = 0; i < count; ++i) {
        Json::Value item;
        item["archicadId"] = project.guidTexts[(i * stride) % project.guidTexts.size()];
        item["verb"] = "UPDATE";
        Json::Value& object = item["plainIntelligentObject"];
        object["url"] = PlacedPartsUpdateUrl;
        object["elementname"] = PlacedPartsUpdateName;
        object["subcategory"] = PlacedPartsSubcategory;
        Json::Value& list = item["attributeList"];
        // Indexing the null value turns it into an array. Both ids exist in Parameters, where
        // their values are 0.9 and "Acme", so the update changes them.
        list[0]["id"] = "A";
        list[0]["value"] = 1.0;
        list[1]["id"] = "Manufacturer";
        list[1]["value"] = "X";
        items.append(std::move(item));
    }
    return items;
}

// Grows the filter list by whole pads, so the length is approximate. Once a pad fits, the request
// stays within bytes and falls short by at most the pad's length plus 2. The pad is 48 characters
// repeated to 65568, so asking for 1048576 bytes adds 15 pads and gives 983627. A small value
// returns the plain request, which may be longer than asked.
std::string PaddedGetAllRequest(size_t bytes) {
    // Quotation marks and reverse solidi, so that both envelopes escape something.
    std::string pad;
    while (pad.size() < (64u << 10))
        pad += "Stair \\\"north\\\" flight, landing \\\\ 1200 x 2400; ";
    std::string request = R"({"verb":"GET-ALL","typeFilterList":["Door","Window","Object")";
    while (request.size() + pad.size() + 4 < bytes)
        request += ",\"" + pad + "\"";
    request += "]}";
    return request;
}

std::string WriteListingJson(const Json::Value& value) {
    Json::FastWriter writer;
    // FastWriter would otherwise end its single line of text with a line feed.
    writer.omitEndingLineFeed();
    return writer.write(value);
}

} // namespace TestSupport
