// Windows and doors: their host wall, size, position in the wall, flags and
// the library part they place.
#ifndef BIMELEMENTOPENING_HPP
#define BIMELEMENTOPENING_HPP

#include "Bim/Elements/BimApiGuid.hpp"
#include "Bim/Elements/BimElementKind.hpp"
#include "Bim/Elements/BimLibraryPart.hpp"
#include "Bim/Elements/LibPartLookupCache.hpp"

namespace Bim {

struct BimOpeningData {
    double width = 0.0;
    double height = 0.0;
    bool mirrored = false;
    bool openingSide = false;
    bool referenceSide = false;
    double revealDepth = 0.0;
    // Handed back with the reveal depth on creation and update; false from JSON.
    bool extraFlag = false;
    BimApiGuid host;
    double hostLocation = 0.0;
    double sillHeight = 0.0;
    BimLibraryPart libraryPart;

    // The host's three flags from the JSON pair, and back.
    void SetFlags(bool handFlipped, bool faceFlipped);
    bool HandFlipped() const { return openingSide ? mirrored : !mirrored; }
    bool FaceFlipped() const { return !openingSide; }

    void ToJson(Json::Value& placement) const;
};

class BimElementOpening : public BimElementKind<BimElementOpening, BimOpeningData> {
public:
    static constexpr UInt32 KindId = KindOpening;
    static constexpr bool HasLibraryPart = true;

    BimElementOpening() = default;

    // From a host window or door; the cache, when given, spares repeated host
    // questions about one library part.
    void SetFromApi(const API_Element& element, LibPartLookupCache* cache = nullptr);
    void CopyApiOpening(const API_Element& element, LibPartLookupCache* cache = nullptr);

    StatusCode ReadMembers(const MemberReader& members);
    void WriteMembers(Json::Value& placement) const { data.ToJson(placement); }
};

} // namespace Bim

#endif
