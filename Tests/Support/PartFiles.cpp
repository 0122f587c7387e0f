/*
 * Writes library parts as JSON text files, loads folders of them into the simulated libraries and
 * places elements that refer to them. The calls build on each other: the files must be written
 * before LoadLibraryFolder, and IndexOfPart finds a part only after loading. Place then stores
 * that index in a new element, and StoredParameter reads the element's own parameters back.
 */
#include "PartFiles.hpp"

#include "SimLibraries.hpp"

#include <fstream>

namespace TestSupport {

const char* const DoorSubtype =
    "{11E85B84-8DD1-491B-A2FE-337454A91545}-{00000000-0000-0000-0000-000000000000}";
const char* const WindowSubtype =
    "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{00000000-0000-0000-0000-000000000000}";
const char* const LampSubtype =
    "{51A838E5-0F40-4F6D-A658-CF2845581749}-{00000000-0000-0000-0000-000000000000}";
const char* const ObjectSubtype =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{00000000-0000-0000-0000-000000000000}";

// Has no brackets of its own because PartFile adds them. The two arrays give dim1, dim2 and
// "values" in place of "value"; 1 by 2 matches their two entries.
const char* const EveryKindOfParameter = R"(
    { "name": "A", "type": 2, "value": 0.9 },
    { "name": "Manufacturer", "type": 12, "value": "Acme" },
    { "name": "count", "type": 1, "value": 2.9 },
    { "name": "negative", "type": 1, "value": -2.9 },
    { "name": "angle", "type": 3, "value": 1.5 },
    { "name": "ratio", "type": 4, "value": 0.25 },
    { "name": "light", "type": 5, "value": 1 },
    { "name": "tint", "type": 6, "value": 0.5 },
    { "name": "power", "type": 7, "value": 80 },
    { "name": "line", "type": 8, "value": 3 },
    { "name": "mat", "type": 9, "value": 12 },
    { "name": "fill", "type": 10, "value": 4 },
    { "name": "pen", "type": 11, "value": 5 },
    { "name": "lining", "type": 13, "value": 0.2 },
    { "name": "hidden", "type": 13, "value": 0.05 },
    { "name": "sep", "type": 14, "value": 0 },
    { "name": "title", "type": 15, "value": 0 },
    { "name": "bmat", "type": 16, "value": 2 },
    { "name": "profile", "type": 17, "value": 1 },
    { "name": "widths", "type": 2, "dim1": 1, "dim2": 2, "values": [0.1, 0.2] },
    { "name": "labels", "type": 12, "dim1": 1, "dim2": 2, "values": ["left", "right"] })";

// The arguments are joined without escaping, so each text must already be valid inside a JSON
// string.
std::string PartFile(const std::string& name, const std::string& guid, const std::string& parent,
                     const std::string& type, const std::string& parameters) {
    return "\n{\"name\": \"" + name + "\", \"guid\": \"" + guid + "\", \"parent\": \"" + parent +
           "\", \"type\": \"" + type + "\", \"parameters\": [" + parameters + "]}\n";
}

// The folder must exist, as ofstream creates only the file; a file of the same name is replaced.
void WritePart(const std::string& folder, const std::string& fileName, const std::string& content) {
    std::ofstream(folder + "/" + fileName, std::ios::binary) << content;
}

void LoadLibraryFolder(const std::string& folder) {
    Sim::Libraries& libraries = Sim::GetLibraries();
    API_LibraryInfo library;
    library.location = IO::Location(folder.c_str());
    libraries.libraries.push_back(library);
    libraries.Load();
}

// Indexes count from 1, so the first part gives 1 and 0 means not found. Of several parts with the
// same name the first wins.
Int32 IndexOfPart(const std::string& name) {
    const auto& parts = Sim::GetLibraries().parts;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (GS::UniString(parts[i].name).ToCStr(CC_UTF8).Str() == name)
            return static_cast<Int32>(i + 1);
    }
    return 0;
}

API_Guid Place(API_ElemTypeID type, Int32 libInd) {
    API_Guid guid = Sim::GetDatabase().Create(type);
    Sim::Element& element = Stored(guid);
    // The index sits in a different member of the record for each family: objects and lamps use
    // object, and any other type is written as an opening.
    if (type == API_ObjectID || type == API_LampID)
        element.record.object.libInd = libInd;
    else
        element.record.door.openingBase.libInd = libInd;
    if (const Sim::LibPart* part = Sim::GetLibraries().Part(libInd))
        element.params = part->parameters;
    return guid;
}

// The element must exist, since Stored dereferences what Find returns. The result points into that
// element.
const Sim::LibPartParameter* StoredParameter(const API_Guid& guid, const std::string& name) {
    for (const Sim::LibPartParameter& p : Stored(guid).params) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

} // namespace TestSupport
