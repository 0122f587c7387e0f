// Library folders, part files and placed library-part elements of a simulated project.
#ifndef PARTFILES_HPP
#define PARTFILES_HPP

#include "ACAPinc.h"
#include "SimDatabase.hpp"

#include <string>

namespace TestSupport {

extern const char* const DoorSubtype;
extern const char* const WindowSubtype;
extern const char* const LampSubtype;
extern const char* const ObjectSubtype;

// The text of a part file: a name, a main GUID, a parent and the parameters'
// JSON list (without brackets). It begins with a line feed, as files served
// for download do.
std::string PartFile(const std::string& name, const std::string& guid, const std::string& parent,
                     const std::string& type, const std::string& parameters);
// Parameters of every kind the listing distinguishes.
extern const char* const EveryKindOfParameter;

void WritePart(const std::string& folder, const std::string& fileName, const std::string& content);
// Puts the folder into the library list and loads the libraries.
void LoadLibraryFolder(const std::string& folder);
Int32 IndexOfPart(const std::string& name);
// A placed element of the part, with the part's default parameters.
API_Guid Place(API_ElemTypeID type, Int32 libInd);
inline Sim::Element& Stored(const API_Guid& guid) {
    return *Sim::GetDatabase().Find(guid);
}
const Sim::LibPartParameter* StoredParameter(const API_Guid& guid, const std::string& name);

} // namespace TestSupport

#endif
