// The common part of every building element the add-on exchanges: its Bim id,
// kind, host head, binding to the host element, meta information and the JSON
// object it was read from.
#ifndef BIMELEMENT_HPP
#define BIMELEMENT_HPP

#include "Bim/Properties/BimMetaInfo.hpp"
#include "Core/StatusCode.hpp"

#include "APIdefs_Elements.h"
#include "Array.hpp"
#include "Guid.hpp"

#include <json/json.h>

namespace Bim {

enum BimElementKindId : UInt32 {
    KindNone = 0,
    KindWall = 1,
    KindSlab = 2,
    KindRoof = 3,
    KindOpening = 4,
    KindObject = 5
};

enum BimGuidState : UInt32 {
    // No Bim id known.
    GuidUnknown = 0,
    // Written to the host element during this operation.
    GuidWritten = 1,
    // Read from the host element's user data.
    GuidRead = 2
};

class BimElement {
public:
    BimElement();
    explicit BimElement(UInt32 kind);
    // From a host element: its kind, stored Bim id (none generated) and meta
    // information; a failed read is kept in GetReadError.
    explicit BimElement(const API_Elem_Head& head);

    static UInt32 KindFromTypeId(API_ElemTypeID typeId);

    void SetHead(const API_Elem_Head& head);

    // "type" and "bimId" are always required.
    StatusCode FromJson(const Json::Value& object);
    // "type" is the given UTF-8 name, else the host's name of the element's type.
    void ToJson(Json::Value& object, const char* typeName = nullptr) const;
    // Whether the reader takes the text as a "type".
    static bool IsTypeWord(const GS::UniString& type);

    // A failed user data read is returned, and no id is generated over the stored one.
    GSErrCode ReadBimId(bool generate);
    GSErrCode EnsureBimId() { return ReadBimId(true); }
    GSErrCode GenerateBimId();
    // Binds the element to a host element it was just created as.
    GSErrCode LinkToApiElement(const API_Elem_Head& newHead);

    GSErrCode WriteMetaInfos() const;

    const GS::Guid& GetBimId() const { return bimId; }
    UInt32 GetKind() const { return kind; }
    UInt32 GetGuidState() const { return guidState; }
    bool IsLinked() const { return linked; }
    // The first failed host read of SetHead: the element's id or meta information is unknown.
    GSErrCode GetReadError() const { return readError; }
    const GS::Array<BimMetaInfo>& GetMetaInfos() const { return metaInfo; }
    void ForgetMetaInfos() { metaInfo = GS::Array<BimMetaInfo>(); }
    // The request's element this one was read from; the request outlives it.
    const Json::Value& GetJson() const { return json ? *json : Json::Value::nullSingleton(); }
    const API_Elem_Head& GetHead() const { return head; }
    const API_Guid& GetApiGuid() const { return head.guid; }

protected:
    GS::Guid bimId;
    UInt32 kind = KindNone;
    UInt32 guidState = GuidUnknown;
    API_Elem_Head head;
    bool linked = false;
    GS::Array<BimMetaInfo> metaInfo;
    const Json::Value* json = nullptr;
    GSErrCode readError = NoError;
};

} // namespace Bim

#endif
