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

// Windows and doors share their record's layout: both are read and written as windows.
class BimElementOpening : public BimElementKind<BimElementOpening, BimOpeningData> {
public:
    static constexpr KindTraits<API_WindowType> Traits = {
        KindOpening, "Opening", &API_Element::window, {API_WindowID, API_DoorID}, true, false};
    // The reveal depth is read from its offset and written from its side: a named step.
    static constexpr auto Rows = std::make_tuple(
        Row::Length(ElementKeys::HostLocation, &BimOpeningData::hostLocation, &API_WindowType::objLoc),
        Row::Length(ElementKeys::SillHeight, &BimOpeningData::sillHeight, &API_WindowType::lower),
        Row::Length(ElementKeys::Width, &BimOpeningData::width,
                    Row::Host(&API_WindowType::openingBase, &API_OpeningBaseType::width)),
        Row::Extent(ElementKeys::Height, &BimOpeningData::height,
                    Row::Host(&API_WindowType::openingBase, &API_OpeningBaseType::height)),
        Row::Length(ElementKeys::RevealDepth, &BimOpeningData::revealDepth, Row::NoHost{}));

    // The flag pair, then the host wall.
    static StatusCode ReadOwnMembers(const MemberReader& members, BimOpeningData& data);
    static void WriteOwnMembers(const BimOpeningData& data, Json::Value& placement);
    static bool CopyOwnFromHost(const API_Element& element, BimOpeningData& data, LibPartLookupCache* cache,
                                HostReadDepth);
    static void FillOwnNewRecord(const BimOpeningData& data, API_WindowType& window, const NewPart& part);
    // A flag not sent keeps its current state; a changed reveal goes with its wall cut and extra flag.
    static void ChangeOwn(const MemberChange& members, const BimOpeningData& now, const BimOpeningData& to,
                          API_WindowType& window, API_WindowType& mask);
};

} // namespace Bim

#endif
