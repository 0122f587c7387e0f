// The creation pass: each element of the document's "ElementsToCreate" becomes
// a host element bound to its Bim id.
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Bim/Project/ElementComparisons.hpp"
#include "Bim/Project/ProjectImporter.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/BimUserData.hpp"
#include "Core/CommandLog.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Core/MemoHolder.hpp"
#include "Core/Units.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Keys = Bim::ElementKeys;

namespace {

// One "Error: " line for a creation the host refuses, whatever the kind.
GSErrCode CreateHostElement(API_Element& record, API_ElementMemo* memo) {
    GSErrCode err = ACAPI_Element_Create(&record, memo);
    if (err != NoError)
        Log("Error: ACAPI_Element_Create: #%s", ApiErrorName(err));
    return err;
}

constexpr double RightAngle = 1.5707963267948966;
// The door's and window's wall-cut setting of a new opening.
constexpr Int32 NewOpeningWallCut = 3;
// The parameter-script run's flag for a freshly placed part.
constexpr UInt32 ParamScriptNewElement = 0x10000000;

using LogLine::Text;

std::string IdText(const Bim::BimElement& element) {
    return Text(element.GetBimId().ToUniString());
}

// The record of a new element, cleared and then filled from the document. An
// attribute index that the document's attributes did not bring names nothing
// in this project: its field takes the tool's default instead.
class NewRecord {
public:
    NewRecord(const Bim::BimElement& element, API_ElemTypeID typeId, const AttributeHandler& handler)
        : element(element), handler(handler) {
        std::memset(&record, 0, sizeof(record));
        record.header.typeID = typeId;
        record.header.floorInd = element.GetHead().floorInd;
        const Int16 layer = static_cast<Int16>(element.GetHead().layer);
        if (IsBrought(handler, AttributeKind::Layer, layer))
            record.header.layer = handler.GetLayerIndex(layer);
        else
            KeepDefault(record.header.layer, Keys::LayerIndex);
    }
    NewRecord(const NewRecord&) = delete;
    NewRecord& operator=(const NewRecord&) = delete;

    void Structure(const Bim::BimStructureMembers& members, API_ModelElemStructureType& type,
                   API_AttributeIndex& buildingMaterial, API_AttributeIndex& composite) {
        type = static_cast<API_ModelElemStructureType>(members.structureType);
        if (members.structureType == Bim::StructureBuildingMaterial)
            Index(AttributeKind::BuildingMaterial, members.buildingMaterialIndex, buildingMaterial,
                  Keys::BuildingMaterialIndex);
        else if (members.structureType == Bim::StructureComposite)
            Index(AttributeKind::Composite, members.compositeIndex, composite, Keys::CompositeIndex);
    }

    void Surface(const API_OverriddenAttribute& incoming, API_OverriddenAttribute& field,
                 const char* member) {
        field = {};
        if (!incoming.overridden)
            return;
        const int index = static_cast<int>(incoming.attributeIndex);
        if (!IsBrought(handler, AttributeKind::Surface, index)) {
            KeepDefault(field, member);
            return;
        }
        field.overridden = true;
        field.attributeIndex = handler.GetSurfaceIndex(index);
    }

    // The kept fields from the tool's defaults, read only when some are kept.
    GSErrCode TakeDefaults() {
        if (kept.empty())
            return NoError;
        API_Element defaults;
        std::memset(&defaults, 0, sizeof(defaults));
        defaults.header.typeID = record.header.typeID;
        if (GSErrCode err = ACAPI_Element_GetDefaults(&defaults, nullptr)) {
            Log("Error: ACAPI_Element_GetDefaults: #%s", ApiErrorName(err));
            return err;
        }
        for (const Field& field : kept)
            std::memcpy(reinterpret_cast<char*>(&record) + field.offset,
                        reinterpret_cast<const char*>(&defaults) + field.offset, field.size);
        return NoError;
    }

    API_Element record;

private:
    struct Field {
        size_t offset;
        size_t size;
    };

    void Index(AttributeKind kind, int oldIndex, API_AttributeIndex& field, const char* member) {
        if (!IsBrought(handler, kind, oldIndex)) {
            KeepDefault(field, member);
            return;
        }
        field = kind == AttributeKind::Composite ? handler.GetCompositeIndex(oldIndex)
                                                 : handler.GetBuildingMaterialIndex(oldIndex);
    }

    template <class T> void KeepDefault(T& field, const char* member) {
        LogNotBrought(member, element, true);
        kept.push_back(
            {static_cast<size_t>(reinterpret_cast<char*>(&field) - reinterpret_cast<char*>(&record)),
             sizeof(T)});
    }

    const Bim::BimElement& element;
    const AttributeHandler& handler;
    std::vector<Field> kept;
};

// The incoming parameters whose attribute indices the document brought, for
// the part's parameter records; each other one keeps the part's default value.
Bim::BimLibraryPart BroughtParams(const Bim::BimElement& element, API_AddParType** params, Int32 count,
                                  const Bim::BimLibraryPart& incoming, const AttributeHandler& handler) {
    Bim::BimLibraryPart brought;
    brought.parameters = incoming.parameters;
    const Int32 records = std::min(count, GdlParamCount(params));
    for (Int32 i = 0; i < records; ++i) {
        const API_AddParType& record = (*params)[i];
        const GS::UniString name(record.name, static_cast<USize>(strnlen(record.name, sizeof(record.name))),
                                 CC_Default);
        const Bim::BimGdlParam* value = brought.parameters.GetPtr(name);
        if (value != nullptr && !GdlAttributesBrought(static_cast<UInt32>(record.typeID), *value, handler)) {
            LogNotBrought(name.ToCStr(CC_UTF8).Get(), element, true);
            brought.parameters.Delete(name);
        }
    }
    return brought;
}

void RunParamScript(API_Elem_Head& head) {
    UInt32 flags = ParamScriptNewElement;
    ACAPI_Goodies(APIAny_RunGDLParScriptID, &head, &flags, nullptr, nullptr);
}

// The request's number of a parameter named exactly so, in metres.
bool SizeParameter(const Bim::BimLibraryPart& part, const char* name, double& size) {
    const Bim::BimGdlParam* param = part.parameters.GetPtr(GS::UniString(name));
    if (param == nullptr || param->IsArray())
        return false;
    const UInt32 kind = param->GetValueKind();
    if (kind != Bim::BimGdlParam::KindInteger && kind != Bim::BimGdlParam::KindReal)
        return false;
    size = param->GetNumValue() * MetresPerMillimetre;
    return true;
}

} // namespace

// Read before the first creation, after this request's deletions: the index
// knows only the elements the exporter reads, and a LOAD-PROJECT has none. A
// failed read is no empty project: an id it missed would be created twice.
GSErrCode ProjectImporter::ReadHeldIds() {
    heldIds.clear();
    for (API_ElemTypeID type :
         {API_WallID, API_SlabID, API_RoofID, API_WindowID, API_DoorID, API_ObjectID, API_LampID}) {
        GS::Array<API_Guid> guids;
        if (GSErrCode err = ACAPI_Element_GetElemList(type, &guids, 0, APIVarId_Generic, APINULLGuid)) {
            Log("Error: ACAPI_Element_GetElemList: %s", ApiErrorName(err));
            return err;
        }
        for (const API_Guid& guid : guids) {
            API_Elem_Head head;
            std::memset(&head, 0, sizeof(head));
            head.guid = guid;
            GS::Guid bimId;
            if (GSErrCode err = ReadStoredBimId(head, bimId))
                return err;
            if (!bimId.IsNull())
                heldIds.insert(bimId);
        }
    }
    return NoError;
}

bool ProjectImporter::ClaimNewBimId(const Bim::BimElement& element, const char* kindName) {
    const bool taken =
        createdIds.count(element.GetBimId()) != 0 ||
        (mode == ModeUpdate && FindExisting(index.AllElements(), element.GetBimId()) != nullptr) ||
        HeldByProject(element.GetBimId());
    if (taken)
        Log("Error: %s not created, its Bim id is already in use: '%s'", kindName, IdText(element).c_str());
    return !taken;
}

template <class Kind>
GSErrCode ProjectImporter::CreateOne(Kind& element, const char* kindName,
                                     GSErrCode (ProjectImporter::*create)(Kind&)) {
    GSErrCode err = ClaimNewBimId(element, kindName) ? (this->*create)(element) : APIERR_BADID;
    if (err != NoError)
        Log("Error: %s creation failed: '%s'", kindName, IdText(element).c_str());
    else
        Log("Info: %s creation success: '%s'", kindName, IdText(element).c_str());
    return err;
}

GSErrCode ProjectImporter::CreateElements() {
    Bim::BimElements& toCreate = project.GetToCreate();
    bool any = false;
    toCreate.ForEachKind([&any](const auto& array, const char*) { any = any || !array.IsEmpty(); });
    if (any) {
        if (GSErrCode err = ReadHeldIds())
            return err;
    }
    for (Bim::BimElementWall& wall : toCreate.walls)
        CreateOne(wall, "Wall", &ProjectImporter::CreateWall);
    for (Bim::BimElementSlab& slab : toCreate.slabs)
        CreateOne(slab, "Slab", &ProjectImporter::CreateSlab);
    for (Bim::BimElementRoof& roof : toCreate.roofs)
        CreateOne(roof, "Roof", &ProjectImporter::CreateRoof);
    if (!IsArchicadDocument()) {
        // Their library parts name ARCHICAD parts only in an ARCHICAD document.
        for (const Bim::BimElementOpening& opening : toCreate.openings)
            Log("Warning: Opening skipped, the document's platform is not archicad: '%s'",
                IdText(opening).c_str());
        for (const Bim::BimElementObject& object : toCreate.objects)
            Log("Warning: Object skipped, the document's platform is not archicad: '%s'",
                IdText(object).c_str());
        return NoError;
    }
    for (Bim::BimElementOpening& opening : toCreate.openings)
        CreateOne(opening, "Opening", &ProjectImporter::CreateOpening);
    for (Bim::BimElementObject& object : toCreate.objects)
        CreateOne(object, "Object", &ProjectImporter::CreateObject);
    return NoError;
}

// Bound at once, so that a failing follow-up leaves no element without its id.
// One that can't take its id goes again: a document sent once more would make
// it a second time.
GSErrCode ProjectImporter::BindCreated(Bim::BimElement& element, const API_Elem_Head& head) {
    if (GSErrCode err = element.LinkToApiElement(head)) {
        if (GSErrCode deleteErr = DeleteApiElement(head.guid))
            Log("Error: Element without its Bim id can't be deleted: '%s' #%s", IdText(element).c_str(),
                ApiErrorName(deleteErr));
        else
            Log("Error: Element deleted again, its Bim id can't be stored: '%s'", IdText(element).c_str());
        return err;
    }
    createdIds.insert(element.GetBimId());
    return NoError;
}

GSErrCode ProjectImporter::CreateWall(Bim::BimElementWall& wall) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Bim::BimWallData& data = wall.GetKindData();
    NewRecord fill(wall, API_WallID, handler);
    API_Element& record = fill.record;
    API_WallType& host = record.wall;
    fill.Structure(data, host.modelElemStructureType, host.buildingMaterial, host.composite);
    host.type = APIWtyp_Normal;
    host.slantAlpha = RightAngle;
    host.slantBeta = RightAngle;
    host.flipped = data.flipped;
    host.referenceLineLocation = static_cast<API_WallReferenceLineLocationID>(data.refLineLoc);
    host.height = data.height;
    host.bottomOffset = data.offsetZ;
    host.thickness = data.thickness;
    host.thickness1 = data.thickness;
    host.offset = data.refOffset;
    host.switchAfterOffset = 1;
    host.begC = data.refLine[0];
    host.endC = data.refLine[1];
    fill.Surface(data.refMat, host.refMat, Keys::RefMat);
    fill.Surface(data.oppMat, host.oppMat, Keys::OppMat);
    fill.Surface(data.sideMat, host.sidMat, Keys::SideMat);
    if (GSErrCode err = fill.TakeDefaults())
        return err;
    if (GSErrCode err = CreateHostElement(record, nullptr))
        return err;
    if (GSErrCode err = BindCreated(wall, record.header))
        return err;
    // In the index at once: its openings find it even when a follow-up fails.
    index.Add(wall);
    createdWalls.emplace(wall.GetBimId(), record.header.guid);

    // The host's creation may choose its own height and base offset.
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    record.wall.height = data.height;
    record.wall.bottomOffset = data.offsetZ;
    ACAPI_ELEMENT_MASK_SET(mask, API_WallType, height);
    ACAPI_ELEMENT_MASK_SET(mask, API_WallType, bottomOffset);
    if (GSErrCode err = ACAPI_Element_Change(&record, &mask, nullptr, 0, true)) {
        Log("Error: ACAPI_Element_Change: #%s", ApiErrorName(err));
        return err;
    }
    return wall.WriteMetaInfos();
}

GSErrCode ProjectImporter::CreateSlab(Bim::BimElementSlab& slab) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Bim::BimSlabData& data = slab.GetKindData();
    MemoHolder memo;
    NewRecord fill(slab, API_SlabID, handler);
    API_Element& record = fill.record;
    API_SlabType& host = record.slab;
    if (GSErrCode err = Bim::MemoFromPolygonList(data.polygonList, host.poly.nCoords, host.poly.nArcs,
                                                 host.poly.nSubPolys, memo.Get()))
        return err;
    fill.Structure(data, host.modelElemStructureType, host.buildingMaterial, host.composite);
    host.thickness = data.thickness;
    host.level = data.level;
    host.switchesAfterLevel[0] = 1;
    host.switchesAfterLevel[1] = 1;
    fill.Surface(data.topMat, host.topMat, Keys::TopMat);
    fill.Surface(data.sideMat, host.sideMat, Keys::SideMat);
    fill.Surface(data.botMat, host.botMat, Keys::BotMat);
    if (GSErrCode err = fill.TakeDefaults())
        return err;
    if (GSErrCode err = CreateHostElement(record, &memo.Get()))
        return err;
    if (GSErrCode err = BindCreated(slab, record.header))
        return err;
    return slab.WriteMetaInfos();
}

GSErrCode ProjectImporter::CreateRoof(Bim::BimElementRoof& roof) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Bim::BimRoofData& data = roof.GetKindData();
    MemoHolder memo;
    NewRecord fill(roof, API_RoofID, handler);
    API_Element& record = fill.record;
    API_RoofType& host = record.roof;
    API_Polygon& poly = host.planeRoof.poly;
    if (GSErrCode err =
            Bim::MemoFromPolygonList(data.polygonList, poly.nCoords, poly.nArcs, poly.nSubPolys, memo.Get()))
        return err;
    host.roofClass = API_PlaneRoofID;
    API_ShellBaseType& shell = host.shellBase;
    fill.Structure(data, shell.modelElemStructureType, shell.buildingMaterial, shell.composite);
    fill.Surface(data.topMat, shell.topMat, Keys::TopMat);
    fill.Surface(data.sideMat, shell.sidMat, Keys::SideMat);
    fill.Surface(data.botMat, shell.botMat, Keys::BotMat);
    shell.switchesAfterBotMat[0] = 1;
    shell.switchesAfterBotMat[1] = 1;
    shell.level = data.offsetZ;
    shell.thickness = data.thickness;
    host.planeRoof.angle = data.angle;
    host.planeRoof.baseLineBegC = data.baseLine[0];
    host.planeRoof.baseLineEndC = data.baseLine[1];
    if (GSErrCode err = fill.TakeDefaults())
        return err;
    if (GSErrCode err = CreateHostElement(record, &memo.Get()))
        return err;
    if (GSErrCode err = BindCreated(roof, record.header))
        return err;
    return roof.WriteMetaInfos();
}

GSErrCode ProjectImporter::FindCreationPart(const Bim::BimLibraryPart& part, API_LibPart& found) const {
    const API_LibPart* record = foundLibParts.GetPtr(GSGuid2APIGuid(part.archicadId));
    if (record == nullptr) {
        Log("Error: This guid not found in libray: {%s} '%s'", Text(part.archicadId.ToUniString()).c_str(),
            Text(part.name).c_str());
        return APIERR_BADID;
    }
    found = *record;
    return NoError;
}

const API_Guid* ProjectImporter::FindHostWall(const GS::Guid& wallId, bool& found) const {
    auto created = createdWalls.find(wallId);
    if (created != createdWalls.end()) {
        found = true;
        return &created->second;
    }
    const Bim::BimElementWall* wall = FindExisting(index.Walls(), wallId);
    found = wall != nullptr;
    return wall != nullptr ? &wall->GetApiGuid() : nullptr;
}

GSErrCode ProjectImporter::CreateOpening(Bim::BimElementOpening& opening) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    Bim::BimOpeningData& data = opening.GetKindData();
    API_LibPart part;
    if (GSErrCode err = FindCreationPart(data.libraryPart, part))
        return err;
    bool found = false;
    const API_Guid* wallGuid = FindHostWall(data.host.bimGuid, found);
    if (!found) {
        Log("Error: Missing wall with guid: {%s}", Text(data.host.bimGuid.ToUniString()).c_str());
        return APIERR_BADID;
    }
    if (Bim::IsNullGuid(*wallGuid)) {
        Log("Error: Missing wall with API_Guid: {%s}", Text(data.host.bimGuid.ToUniString()).c_str());
        return APIERR_BADID;
    }
    data.host.apiGuid = *wallGuid;

    MemoHolder memo;
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    if (GSErrCode err = ACAPI_LibPart_GetParams(part.index, &a, &b, &count, &memo->params)) {
        Log("Error: ACAPI_LibPart_GetParams: #%s", ApiErrorName(err));
        return err;
    }
    const API_ElemTypeID typeId = opening.GetHead().typeID == API_DoorID ? API_DoorID : API_WindowID;
    NewRecord fill(opening, typeId, handler);
    if (GSErrCode err = fill.TakeDefaults())
        return err;
    API_Element& record = fill.record;
    // Windows and doors share their record's layout.
    API_WindowType& host = record.window;
    API_OpeningBaseType& base = host.openingBase;
    for (UInt8& flag : base.switchesBeforeWidth)
        flag = 1;
    base.width = data.width;
    base.height = data.height;
    base.reflected = data.mirrored;
    base.oSide = data.openingSide;
    base.refSide = data.referenceSide;
    base.wallCutUsing = NewOpeningWallCut;
    base.revealDepthFromSide = data.revealDepth;
    base.extraFlag = data.extraFlag ? 1 : 0;
    base.libInd = part.index;
    host.owner = data.host.apiGuid;
    host.objLoc = data.hostLocation;
    host.lower = data.sillHeight;
    if (GSErrCode err =
            ImportGdlParams(memo->params, count,
                            BroughtParams(opening, memo->params, count, data.libraryPart, handler), handler))
        return err;
    if (GSErrCode err = CreateHostElement(record, &memo.Get()))
        return err;
    RunParamScript(record.header);
    if (GSErrCode err = BindCreated(opening, record.header))
        return err;
    return opening.WriteMetaInfos();
}

GSErrCode ProjectImporter::CreateObject(Bim::BimElementObject& object) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Bim::BimObjectData& data = object.GetKindData();
    API_LibPart part;
    if (GSErrCode err = FindCreationPart(data.libraryPart, part))
        return err;
    MemoHolder memo;
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    if (GSErrCode err = ACAPI_LibPart_GetParams(part.index, &a, &b, &count, &memo->params)) {
        Log("Error: ACAPI_LibPart_GetParams: #%s", ApiErrorName(err));
        return err;
    }
    SizeParameter(data.libraryPart, "A", a);
    SizeParameter(data.libraryPart, "B", b);
    const API_ElemTypeID typeId = object.GetHead().typeID == API_LampID ? API_LampID : API_ObjectID;
    NewRecord fill(object, typeId, handler);
    if (GSErrCode err = fill.TakeDefaults())
        return err;
    API_Element& record = fill.record;
    API_ObjectType& host = record.object;
    host.pos = {data.x, data.y};
    host.level = data.z;
    host.angle = data.rotationZ;
    for (UInt8& flag : host.switchesBeforeMirror)
        flag = 1;
    host.reflected = data.reflected;
    for (UInt8& flag : host.switchesAfterMirror)
        flag = 1;
    host.xRatio = a;
    host.yRatio = b;
    host.switchBeforeLibInd = 1;
    host.libInd = part.index;
    if (GSErrCode err =
            ImportGdlParams(memo->params, count,
                            BroughtParams(object, memo->params, count, data.libraryPart, handler), handler))
        return err;
    if (GSErrCode err = CreateHostElement(record, &memo.Get()))
        return err;
    RunParamScript(record.header);
    if (GSErrCode err = BindCreated(object, record.header))
        return err;
    return object.WriteMetaInfos();
}
