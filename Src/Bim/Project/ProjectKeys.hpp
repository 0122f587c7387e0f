// Member names of the project document's top level and of its header.
#ifndef PROJECTKEYS_HPP
#define PROJECTKEYS_HPP

namespace ProjectKeys {

constexpr const char* Verb = "verb";
constexpr const char* Timestamp = "timestamp";
constexpr const char* Header = "plainIntelligentObject";
constexpr const char* Platform = "platform";
constexpr const char* Lang = "lang";
constexpr const char* Version = "version";
constexpr const char* Levels = "Levels";
constexpr const char* Attributes = "Attributes";
constexpr const char* ElementsToCreate = "ElementsToCreate";
constexpr const char* ElementsToModify = "ElementsToModify";
constexpr const char* ElementsToDelete = "ElementsToDelete";
constexpr const char* Walls = "Walls";
constexpr const char* Slabs = "Slabs";
constexpr const char* Roofs = "Roofs";
constexpr const char* Openings = "Openings";
constexpr const char* Objects = "Objects";

// The five element groups in the order they are read and written.
constexpr const char* const ElementGroupKeys[] = {Walls, Slabs, Roofs, Openings, Objects};

} // namespace ProjectKeys

#endif
