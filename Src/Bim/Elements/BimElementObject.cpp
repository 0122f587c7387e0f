#include "Bim/Elements/BimElementObject.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"

namespace Bim {

namespace {

// The document's number of a parameter named exactly so, in metres.
bool SizeParameter(const BimLibraryPart& part, const char* name, double& size) {
    const BimGdlParam* param = part.parameters.GetPtr(GS::UniString(name));
    if (param == nullptr || param->IsArray())
        return false;
    const UInt32 kind = param->GetValueKind();
    if (kind != BimGdlParam::KindInteger && kind != BimGdlParam::KindReal)
        return false;
    size = param->GetNumValue() * MetresPerMillimetre;
    return true;
}

} // namespace

void BimObjectData::ToJson(Json::Value& placement) const {
    WritePlacement<BimElementObject>(*this, placement);
}

bool BimElementObject::CopyOwnFromHost(const API_Element& element, BimObjectData& data,
                                       LibPartLookupCache* cache, HostReadDepth depth) {
    if (ReadElementLibPart(element.header.guid, element.object.libInd, data.libraryPart, cache, depth) !=
        NoError)
        return false;
    return IsFixedSubtypeDescendant(data.libraryPart, cache);
}

void BimElementObject::FillOwnNewRecord(const BimObjectData& data, API_ObjectType& object,
                                        const NewPart& part) {
    double a = part.a;
    double b = part.b;
    SizeParameter(data.libraryPart, "A", a);
    SizeParameter(data.libraryPart, "B", b);
    for (UInt8& flag : object.switchesBeforeMirror)
        flag = 1;
    for (UInt8& flag : object.switchesAfterMirror)
        flag = 1;
    object.xRatio = a;
    object.yRatio = b;
    object.switchBeforeLibInd = 1;
    object.libInd = part.libInd;
}

void BimElementObject::ChangeOwn(const MemberChange&, const BimObjectData&, const BimObjectData& to,
                                 API_ObjectType& object, API_ObjectType& mask) {
    for (const auto& size :
         {std::make_pair("A", &API_ObjectType::xRatio), std::make_pair("B", &API_ObjectType::yRatio)}) {
        if (SizeParameter(to.libraryPart, size.first, object.*size.second))
            Mark(mask.*size.second);
    }
}

} // namespace Bim
