// Objects and lamps: position, rotation, mirroring and the library part they
// place. Only parts of the fixed subtype are exchanged.
#ifndef BIMELEMENTOBJECT_HPP
#define BIMELEMENTOBJECT_HPP

#include "Bim/Elements/BimElementKind.hpp"
#include "Bim/Elements/BimLibraryPart.hpp"
#include "Bim/Elements/LibPartLookupCache.hpp"

namespace Bim {

struct BimObjectData {
    double x = 0.0;
    double y = 0.0;
    double rotationZ = 0.0;
    double z = 0.0;
    bool reflected = false;
    BimLibraryPart libraryPart;

    void ToJson(Json::Value& placement) const;
};

// Lamps have the objects' record.
class BimElementObject : public BimElementKind<BimElementObject, BimObjectData> {
public:
    static constexpr auto Rows = std::make_tuple(
        Row::Angle(ElementKeys::RotationZ, &BimObjectData::rotationZ, &API_ObjectType::angle),
        Row::Location(&BimObjectData::x, &BimObjectData::y, &BimObjectData::z, &API_ObjectType::pos,
                      &API_ObjectType::level),
        Row::Flag(ElementKeys::Reflected, &BimObjectData::reflected, &API_ObjectType::reflected));
    static constexpr KindTraits<API_ObjectType> Traits = {
        KindObject, "Object", &API_Element::object, {API_ObjectID, API_LampID}, true, false};

    // Silently left out: the web platform knows only parts of the fixed subtype.
    static bool CopyOwnFromHost(const API_Element& element, BimObjectData& data, LibPartLookupCache* cache,
                                HostReadDepth);
    // The document's sizes go along with any other change, without making one.
    static void ChangeOwn(const MemberChange& members, const BimObjectData& now, const BimObjectData& to,
                          API_ObjectType& object, API_ObjectType& mask);
    // The part's sizes: the host's, unless the document's "A" and "B" give others.
    static void FillOwnNewRecord(const BimObjectData& data, API_ObjectType& object, const NewPart& part);
};

} // namespace Bim

#endif
