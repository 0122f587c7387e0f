// The project's libraries in the simulated ARCHICAD: the library folders and
// the library parts read from the part files in them.
#ifndef SIMLIBRARIES_HPP
#define SIMLIBRARIES_HPP

#include "SimHost.hpp"
#include "ACAPI_Libraries.h"
#include "Guid.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace Sim {

// One GDL parameter of a part, as the part file gives it.
struct LibPartParameter {
    std::string name;
    Int32 typeCode = 0;
    // An array keeps its marker also when a change leaves it without rows.
    bool array = false;
    // Rows and columns of an array parameter; 0 for a single value.
    Int32 dim1 = 0;
    Int32 dim2 = 0;
    // Text parameters (type 12) hold texts, every other type numbers; row after row.
    std::vector<double> numbers;
    std::vector<std::u16string> texts;
    std::u16string description;
};

struct LibPart {
    std::u16string name;
    GS::Guid guid;
    GS::Guid revision;
    // Unique id of the subtype the part derives from; empty for none.
    std::string parent;
    // "door", "window", "object" or "lamp".
    std::string type;
    std::string filePath;
    std::string libraryFolder;
    std::vector<LibPartParameter> parameters;

    // "{guid}-{revision}"
    std::string UniqueId() const;
};

// The part a part file's text gives, `path` being the file it came from;
// false, with the reason, when it doesn't parse.
bool ParseLibPart(const std::string& text, const std::string& path, LibPart& part, std::string& error);

class Libraries : public Piece {
public:
    // The project's library list in its order; tests may seed it.
    std::vector<API_LibraryInfo> libraries;
    // The loaded parts; a part's library index is its position plus one.
    std::vector<LibPart> parts;
    // How often the parts were read from the folders.
    int loadCount = 0;
    // Names of element types by type id as a localised host gives them, in
    // place of the English ones.
    std::unordered_map<Int32, std::u16string> typeNames;

    // Reads the part files of every listed folder afresh.
    void Load();
    const LibPart* Part(Int32 libIndex) const;
    // The library index of the first part whose main GUID (the braced head of
    // a unique id, any letter case) is the given one; 0 for none.
    Int32 IndexOfMainGuid(const std::string& uniqueId);

private:
    // A part file's text and the part it gave, by the file's path.
    struct ReadFile {
        std::string text;
        LibPart part;
    };
    using ReadParts = std::unordered_map<std::string, ReadFile>;
    // The file's part; parsed again only when its text differs from the last
    // load's, as a reload mostly finds the same files.
    bool ReadPart(const std::string& path, ReadParts& kept, LibPart& part, std::string& error);

    ReadParts readParts;
    // Rebuilt when the part list changed in length since it was made.
    std::unordered_map<std::string, Int32> byMainGuid;
    size_t indexedParts = 0;
    int indexedLoad = -1;
};

Libraries& GetLibraries();

} // namespace Sim

#endif
