// A generated project of placed doors, windows and objects of a few library
// parts, for the library-part verbs' benchmarks, with the documents those
// verbs read and write built from values at hand (what jsoncpp alone costs).
#ifndef PLACEDPARTSPROJECT_HPP
#define PLACEDPARTSPROJECT_HPP

#include "ACAPinc.h"

#include <json/json.h>

#include <string>
#include <vector>

namespace TestSupport {

// Where the placed elements' parts lie: the project's own library, or the
// add-on's download folder (with the parts known to this run, as GET-SELECTION needs).
enum class PartOrigin { ProjectLibrary, DownloadFolder };

struct PlacedPartsProject {
    // In placing order: door, window, object in turn.
    std::vector<API_Guid> guids;
    std::vector<std::string> guidTexts;
    PartOrigin origin = PartOrigin::ProjectLibrary;
};

// The subcategory every downloaded part is known by.
extern const char* const PlacedPartsSubcategory;
// The part that UPDATE items switch to; it lies in the download folder, so no item goes to the network.
extern const char* const PlacedPartsUpdateUrl;
extern const char* const PlacedPartsUpdateName;

// Needs a started host with the add-on's state at load; sets the download
// folder, writes and loads the libraries, places `elements` elements.
// Returns false when the project can't be set up.
bool GeneratePlacedParts(size_t elements, PartOrigin origin, PlacedPartsProject& project);

// Selects every placed element, in placing order.
void SelectAllPlacedParts(const PlacedPartsProject& project);

// GET-ALL's reply tree of the whole project (no filters), built from values at hand.
Json::Value GetAllReplyTree(const PlacedPartsProject& project);
// GET-SELECTION's reply tree with every element selected.
Json::Value GetSelectionReplyTree(const PlacedPartsProject& project);
// `count` batch UPDATE items for elements spread evenly over the project.
Json::Value BatchUpdateItems(const PlacedPartsProject& project, size_t count);

// A GET-ALL request of about `bytes` bytes that lists every type: its
// "typeFilterList" names the three types, then long texts that name none.
std::string PaddedGetAllRequest(size_t bytes);

// As the listings write: FastWriter without the ending line feed.
std::string WriteListingJson(const Json::Value& value);

} // namespace TestSupport

#endif
