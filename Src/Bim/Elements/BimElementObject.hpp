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

class BimElementObject : public BimElementKind<BimElementObject, BimObjectData> {
public:
    static constexpr UInt32 KindId = KindObject;
    static constexpr bool HasLibraryPart = true;

    BimElementObject() = default;

    void SetFromApi(const API_Element& element, LibPartLookupCache* cache = nullptr);
    void CopyApiObject(const API_Element& element, LibPartLookupCache* cache = nullptr);

    StatusCode ReadMembers(const MemberReader& members);
    void WriteMembers(Json::Value& placement) const { data.ToJson(placement); }
};

} // namespace Bim

#endif
