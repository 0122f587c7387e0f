#include "Bim/Elements/BimElement.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/MemberReader.hpp"
#include "Bim/Properties/MetaInfoProperties.hpp"
#include "Core/BimUserData.hpp"
#include "Json/JsonReaders.hpp"
#include "Library/LibraryFolders.hpp"

#include <cstring>

namespace Bim {

namespace {

// Ties a JSON type word to the element kind and the host type. Several words may share a row's
// result: "Slab", "Floor" and "Ceiling" all give a slab.
struct TypeWord {
    const char* word;
    UInt32 kind;
    API_ElemTypeID typeId;
};

// Compared in this order, without regard to letter case.
const TypeWord TypeWords[] = {
    {"Wall", KindWall, API_WallID},        {"Slab", KindSlab, API_SlabID},
    {"Floor", KindSlab, API_SlabID},       {"Ceiling", KindSlab, API_SlabID},
    {"Roof", KindRoof, API_RoofID},        {"Door", KindOpening, API_DoorID},
    {"Window", KindOpening, API_WindowID}, {"Object", KindObject, API_ObjectID},
    {"Lamp", KindObject, API_LampID},
};

// Taken from the table itself, so an added row is included in the texts and in the search without
// further change.
constexpr size_t TypeWordCount = sizeof(TypeWords) / sizeof(TypeWords[0]);

// The words as texts, made once: every element of a request is compared with them.
const GS::UniString* TypeWordTexts() {
    // A function-local static is built on the first call and kept until the program ends, so the
    // returned pointer stays valid.
    static const struct Texts {
        GS::UniString words[TypeWordCount];
        Texts() {
            for (size_t i = 0; i < TypeWordCount; ++i)
                words[i] = GS::UniString(TypeWords[i].word);
        }
    } texts;
    return texts.words;
}

const TypeWord* FindTypeWord(const GS::UniString& type) {
    const GS::UniString* words = TypeWordTexts();
    for (size_t i = 0; i < TypeWordCount; ++i) {
        if (type.IsEqual(words[i], GS::CaseInsensitive))
            return &TypeWords[i];
    }
    return nullptr;
}

// Clears the whole head, so that floor, layer and guid have defined values even when optional JSON
// members are absent.
API_Elem_Head ZeroHead() {
    API_Elem_Head zero;
    std::memset(&zero, 0, sizeof(zero));
    return zero;
}

} // namespace

BimElement::BimElement() : head(ZeroHead()) {}

BimElement::BimElement(UInt32 kind) : kind(kind), head(ZeroHead()) {}

BimElement::BimElement(const API_Elem_Head& head) : head(ZeroHead()) {
    SetHead(head);
}

// Types without a case give KindNone, which the readers of the single kinds refuse.
UInt32 BimElement::KindFromTypeId(API_ElemTypeID typeId) {
    switch (typeId) {
    case API_WallID:
        return KindWall;
    case API_WindowID:
    case API_DoorID:
        return KindOpening;
    case API_ObjectID:
    case API_LampID:
        return KindObject;
    case API_SlabID:
        return KindSlab;
    case API_RoofID:
        return KindRoof;
    default:
        return KindNone;
    }
}

void BimElement::SetHead(const API_Elem_Head& newHead) {
    head = newHead;
    kind = KindFromTypeId(head.typeID);
    metaInfo.Clear();
    readError = ReadBimId(false);
    if (readError == NoError)
        readError = GetMetaInfoProperties(head.guid, metaInfo);
}

StatusCode BimElement::FromJson(const Json::Value& object) {
    json = &object;
    if (!object.isObject())
        return StatusJsonFormatError;
    GS::UniString type;
    if (StatusCode status = GetJsonString(object, ElementKeys::Type, type, true))
        return status;
    if (StatusCode status = GetJsonGuid(object, ElementKeys::BimId, bimId, true))
        return status;
    const TypeWord* word = FindTypeWord(type);
    if (word == nullptr)
        return StatusJsonFormatError;
    kind = word->kind;
    head.typeID = word->typeId;

    // Meta information of any other kind than an array is refused: sent back to
    // an update, a text would reset the element's properties.
    const Json::Value& infos = object[ElementKeys::MetaInfo];
    if (infos.isNull())
        return StatusOk;
    const MemberReader members(object, false, bimId);
    if (!infos.isArray()) {
        ReportMalformedArray(ElementKeys::MetaInfo);
        return members.Refuse(ElementKeys::MetaInfo);
    }
    for (Json::ArrayIndex i = 0; i < infos.size(); ++i) {
        // The item reader reports an item of another kind.
        BimMetaInfo info;
        if (StatusCode status = info.FromJson(infos[i])) {
            members.Refuse(ElementKeys::MetaInfo);
            return status;
        }
        metaInfo.Push(info);
    }
    return StatusOk;
}

bool BimElement::IsTypeWord(const GS::UniString& type) {
    return FindTypeWord(type) != nullptr;
}

void BimElement::ToJson(Json::Value& object, const char* typeName) const {
    object = Json::Value();
    if (typeName != nullptr)
        object[ElementKeys::Type] = typeName;
    else
        object[ElementKeys::Type] = GetTypeName(head.typeID).ToCStr(CC_UTF8).Str();
    object[ElementKeys::BimId] = bimId.ToUniString().ToCStr(CC_UTF8).Str();
    object[ElementKeys::MetaInfo] = MetaInfoToJson(metaInfo);
}

GSErrCode BimElement::ReadBimId(bool generate) {
    GS::Guid stored;
    if (GSErrCode err = ReadStoredBimId(head, stored))
        return err;
    if (!stored.IsNull()) {
        bimId = stored;
        guidState = GuidRead;
        return NoError;
    }
    // A stored null id is no id: an export must not write an element that no
    // reader takes back.
    return generate ? GenerateBimId() : NoError;
}

GSErrCode BimElement::GenerateBimId() {
    GS::Guid fresh;
    fresh.Generate();
    // The new id is written to the host first. If that fails, bimId and guidState keep their old
    // values and do not claim an id the host lacks.
    if (GSErrCode err = SetBimUserData(head, fresh))
        return err;
    bimId = fresh;
    guidState = GuidWritten;
    return NoError;
}

GSErrCode BimElement::LinkToApiElement(const API_Elem_Head& newHead) {
    head = newHead;
    // Stores the id the element already has, usually the one from the JSON, on the new host
    // element. The head is replaced even if this fails, but linked is set only on success.
    if (GSErrCode err = SetBimUserData(head, bimId))
        return err;
    guidState = GuidWritten;
    linked = true;
    return NoError;
}

// The target is the guid in the head. An element read from JSON has a zero guid until it is
// linked, so linking must come first.
GSErrCode BimElement::WriteMetaInfos() const {
    return SetMetaInfoProperties(head.guid, metaInfo);
}

} // namespace Bim
