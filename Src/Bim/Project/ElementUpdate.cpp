// The update pass: the elements of "ElementsToModify" that the project holds
// change in the members the document sends, and only where they differ.
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Bim/Project/ElementComparisons.hpp"
#include "Bim/Project/ProjectImporter.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Core/MemoHolder.hpp"
#include "Core/Units.hpp"

#include <cmath>
#include <cstring>

namespace Keys = Bim::ElementKeys;

namespace {

constexpr double ValueTolerance = 1e-5;
// The memo parts of a changed slab or roof outline.
constexpr UInt64 PolygonChangeMemoMask = 0x100000009ULL;
constexpr UInt32 ParamScriptNewElement = 0x10000000;

using LogLine::Text;

bool Differs(double current, double incoming) {
    return std::fabs(current - incoming) > ValueTolerance;
}

// The element's placement members, and whether one was sent with a value.
class Placement {
public:
    explicit Placement(const Bim::BimElement& element) {
        const Json::Value& json = element.GetJson();
        if (json.isObject() && json[Keys::PlacementInfo].isObject())
            placement = &json[Keys::PlacementInfo];
        if (json.isObject())
            metaInfo = &json[Keys::MetaInfo];
    }
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;
    bool Has(const char* key) const { return placement->isMember(key) && !(*placement)[key].isNull(); }
    const Json::Value& Get(const char* key) const { return (*placement)[key]; }
    bool SendsMetaInfo() const { return !metaInfo->isNull(); }

private:
    const Json::Value empty{Json::objectValue};
    const Json::Value* placement = &empty;
    const Json::Value* metaInfo = &Json::Value::nullSingleton();
};

// The host record of the existing element with a cleared change mask; each
// applied member marks its field and counts.
struct Change {
    API_Element record;
    API_Element mask;
    UInt32 count = 0;

    Change() {
        std::memset(&record, 0, sizeof(record));
        ACAPI_ELEMENT_MASK_CLEAR(mask);
    }
};

#define APPLY(change, type, field, value)                                                                    \
    do {                                                                                                     \
        reinterpret_cast<type&>((change).record).field = (value);                                            \
        ACAPI_ELEMENT_MASK_SET((change).mask, type, field);                                                  \
        ++(change).count;                                                                                    \
    } while (false)

GSErrCode ReadRecord(const Bim::BimElement& existing, Change& change) {
    change.record.header.guid = existing.GetApiGuid();
    if (GSErrCode err = ACAPI_Element_Get(&change.record)) {
        Log("Error: ACAPI_Element_Get: %s", ApiErrorName(err));
        return err;
    }
    return NoError;
}

void UpdateCommon(const Placement& sent, const Bim::BimElement& existing, const Bim::BimElement& incoming,
                  const AttributeHandler& handler, Change& change) {
    if (sent.Has(Keys::LevelId) && existing.GetHead().floorInd != incoming.GetHead().floorInd)
        APPLY(change, API_Elem_Head, floorInd, incoming.GetHead().floorInd);
    if (sent.Has(Keys::LayerIndex)) {
        const Int16 sentLayer = static_cast<Int16>(incoming.GetHead().layer);
        if (!IsBrought(handler, AttributeKind::Layer, sentLayer)) {
            LogNotBrought(Keys::LayerIndex, incoming, false);
            return;
        }
        const API_AttributeIndex layer = handler.GetLayerIndex(sentLayer);
        if (existing.GetHead().layer != layer)
            APPLY(change, API_Elem_Head, layer, layer);
    }
}

// Applies the incoming override when flag or translated index differ.
void UpdateSurface(const Placement& sent, const char* key, const API_OverriddenAttribute& current,
                   const API_OverriddenAttribute& incoming, API_OverriddenAttribute& field,
                   API_OverriddenAttribute& maskField, const AttributeHandler& handler, UInt32& count,
                   const Bim::BimElement& element) {
    if (!sent.Has(key))
        return;
    if (incoming.overridden &&
        !IsBrought(handler, AttributeKind::Surface, static_cast<int>(incoming.attributeIndex))) {
        LogNotBrought(key, element, false);
        return;
    }
    if (SameSurfaceRef(current, incoming, handler))
        return;
    field.overridden = incoming.overridden;
    field.attributeIndex = handler.GetSurfaceIndex(static_cast<int>(incoming.attributeIndex));
    std::memset(&maskField, 0xFF, sizeof(maskField));
    ++count;
}

// Structure kind and its index, for records whose three structure fields are given.
void UpdateStructure(const Placement& sent, const Bim::BimStructureMembers& current,
                     const Bim::BimStructureMembers& incoming, const AttributeHandler& handler,
                     API_ModelElemStructureType& type, API_AttributeIndex& buildingMaterial,
                     API_AttributeIndex& composite, API_ModelElemStructureType& typeMask,
                     API_AttributeIndex& buildingMaterialMask, API_AttributeIndex& compositeMask,
                     UInt32& count, const Bim::BimElement& element) {
    // A text outside the table ("Unknown") is no structure: the element keeps its own.
    if (!sent.Has(Keys::StructureType) || !Bim::IsKnownStructureType(sent.Get(Keys::StructureType)))
        return;
    // A structure whose attribute the document did not bring stays as it is, kind and index.
    const bool material = incoming.structureType == Bim::StructureBuildingMaterial;
    const char* indexKey = material ? Keys::BuildingMaterialIndex.c_str() : Keys::CompositeIndex.c_str();
    if (sent.Has(indexKey) &&
        !IsBrought(handler, material ? AttributeKind::BuildingMaterial : AttributeKind::Composite,
                   material ? incoming.buildingMaterialIndex : incoming.compositeIndex)) {
        LogNotBrought(indexKey, element, false);
        return;
    }
    if (current.structureType != incoming.structureType) {
        type = static_cast<API_ModelElemStructureType>(incoming.structureType);
        std::memset(&typeMask, 0xFF, sizeof(typeMask));
        ++count;
    }
    if (incoming.structureType == Bim::StructureBuildingMaterial && sent.Has(Keys::BuildingMaterialIndex)) {
        const API_AttributeIndex index = handler.GetBuildingMaterialIndex(incoming.buildingMaterialIndex);
        if (current.buildingMaterialIndex != static_cast<Int32>(index)) {
            buildingMaterial = index;
            std::memset(&buildingMaterialMask, 0xFF, sizeof(buildingMaterialMask));
            ++count;
        }
    }
    if (incoming.structureType == Bim::StructureComposite && sent.Has(Keys::CompositeIndex)) {
        const API_AttributeIndex index = handler.GetCompositeIndex(incoming.compositeIndex);
        if (current.compositeIndex != static_cast<Int32>(index)) {
            composite = index;
            std::memset(&compositeMask, 0xFF, sizeof(compositeMask));
            ++count;
        }
    }
}

// JSON carries no arcs, so an outline sent back unchanged differs from a
// curved one only there: it is rewritten only when a vertex moved or the
// contours changed shape.
bool SameVertices(const Bim::BimPolygonList& current, const Bim::BimPolygonList& incoming) {
    if (current.GetSize() != incoming.GetSize())
        return false;
    for (UIndex i = 0; i < current.GetSize(); ++i) {
        const Bim::BimPolygon& a = current[i];
        const Bim::BimPolygon& b = incoming[i];
        if (a.GetSize() != b.GetSize())
            return false;
        for (UIndex j = 0; j < a.GetSize(); ++j) {
            if (!CoordsEqual({a[j].x, a[j].y}, {b[j].x, b[j].y}))
                return false;
        }
    }
    return true;
}

// The outline's memo when it changed; false leaves the change without one.
GSErrCode UpdatePolygon(const Placement& sent, const Bim::BimPolygonList& current,
                        const Bim::BimPolygonList& incoming, API_Polygon& poly, MemoHolder& memo,
                        UInt64& memoMask) {
    if (!sent.Has(Keys::PolygonList) || SameVertices(current, incoming))
        return NoError;
    if (GSErrCode err =
            Bim::MemoFromPolygonList(incoming, poly.nCoords, poly.nArcs, poly.nSubPolys, memo.Get()))
        return err;
    memoMask = PolygonChangeMemoMask;
    return NoError;
}

// The incoming parameters that the part has and whose attributes the document
// brought; each other one is skipped with its warning and changes nothing.
Bim::BimLibraryPart ApplicableParams(const Bim::BimElement& element, const Bim::BimLibraryPart& current,
                                     const Bim::BimLibraryPart& incoming, const AttributeHandler& handler) {
    Bim::BimLibraryPart applicable;
    for (const auto& entry : incoming.parameters) {
        const Bim::BimGdlParam* have = current.parameters.GetPtr(entry.first);
        if (have == nullptr) {
            Log("Warning: Parameter '%s' of '%s' is not a parameter of its library part, skipped.",
                entry.first.ToCStr(CC_UTF8).Get(), element.GetBimId().ToUniString().ToCStr(CC_UTF8).Get());
            continue;
        }
        if (!GdlAttributesBrought(have->GetApiType(), entry.second, handler)) {
            LogNotBrought(entry.first.ToCStr(CC_UTF8).Get(), element, false);
            continue;
        }
        applicable.parameters.Add(entry.first, entry.second);
    }
    return applicable;
}

// The element's parameter list with the incoming values, when they differ.
GSErrCode UpdateParams(const Bim::BimElement& existing, const Bim::BimElement& element,
                       const Bim::BimLibraryPart& current, const Bim::BimLibraryPart& incoming,
                       const AttributeHandler& handler, MemoHolder& memo, UInt64& memoMask) {
    if (GSErrCode err = ACAPI_Element_GetMemo(existing.GetApiGuid(), &memo.Get(), APIMemoMask_AddPars)) {
        Log("Error: ACAPI_Element_GetMemo: #%s", ApiErrorName(err));
        return err;
    }
    const Bim::BimLibraryPart applicable = ApplicableParams(element, current, incoming, handler);
    if (GdlParamsEqual(current, applicable, handler))
        return NoError;
    const Int32 count = GdlParamCount(memo->params);
    if (GSErrCode err = ImportGdlParams(memo->params, count, applicable, handler))
        return err;
    memoMask = APIMemoMask_AddPars;
    return NoError;
}

// The change when anything differs, then the parameter script and the meta information.
GSErrCode Commit(const Placement& sent, Bim::BimElement& existing, const Bim::BimElement& incoming,
                 Change& change, MemoHolder& memo, UInt64 memoMask) {
    if (change.count != 0 || memoMask != 0) {
        if (GSErrCode err = ACAPI_Element_Change(&change.record, &change.mask, &memo.Get(), memoMask, true)) {
            Log("Error: ACAPI_Element_Change: #%s", ApiErrorName(err));
            return err;
        }
        if (memoMask == APIMemoMask_AddPars) {
            UInt32 flags = ParamScriptNewElement;
            ACAPI_Goodies(APIAny_RunGDLParScriptID, &change.record.header, &flags, nullptr, nullptr);
        }
    }
    if (sent.SendsMetaInfo()) {
        existing.SetMetaInfos(incoming.GetMetaInfos());
        return existing.ReplaceMetaInfos();
    }
    return NoError;
}

bool SentBool(const Placement& sent, const char* key, bool fallback) {
    return sent.Has(key) && sent.Get(key).isBool() ? sent.Get(key).asBool() : fallback;
}

} // namespace

template <class Kind>
void ProjectImporter::UpdateKind(const GS::Array<Kind>& incoming, const ElementIndex::Table<Kind>& table,
                                 GS::Array<Kind>& toCreate, const char* kindName,
                                 GSErrCode (ProjectImporter::*update)(Kind&, const Kind&)) {
    for (const Kind& element : incoming) {
        const GS::UniString id = element.GetBimId().ToUniString();
        // The snapshot does not know what the first entry changed: a second one
        // would be compared with stale values.
        if (!modifiedIds.insert(element.GetBimId()).second) {
            Log("Warning: %s not updated, its Bim id is listed twice: '%s'", kindName, Text(id).c_str());
            continue;
        }
        const Kind* found = table.GetPtr(element.GetBimId());
        if (found != nullptr) {
            Kind existing = *found;
            if ((this->*update)(existing, element) == NoError)
                Log("Info: %s update success: '%s'", kindName, Text(id).c_str());
            else
                Log("Error: %s update failed: '%s'", kindName, Text(id).c_str());
            continue;
        }
        Log("Warning: %s is missing (create): %s", kindName, Text(id).c_str());
        // Created only from a complete element: the defaults of a partial one
        // would place a wall of length 0 at the origin.
        Kind complete;
        if (complete.FromJson(element.GetJson(), true) != StatusOk) {
            Log("Error: %s not created, its document lacks members of a new element: '%s'", kindName,
                Text(id).c_str());
            continue;
        }
        toCreate.Push(complete);
    }
}

GSErrCode ProjectImporter::UpdateElements() {
    const Bim::BimElements& modify = static_cast<const Bim::BimProject&>(project).GetToModify();
    Bim::BimElements& toCreate = project.GetToCreate();
    UpdateKind(modify.walls, index.Walls(), toCreate.walls, "Wall", &ProjectImporter::UpdateWall);
    UpdateKind(modify.slabs, index.Slabs(), toCreate.slabs, "Slab", &ProjectImporter::UpdateSlab);
    UpdateKind(modify.roofs, index.Roofs(), toCreate.roofs, "Roof", &ProjectImporter::UpdateRoof);
    UpdateKind(modify.openings, index.Openings(), toCreate.openings, "Opening",
               &ProjectImporter::UpdateOpening);
    UpdateKind(modify.objects, index.Objects(), toCreate.objects, "Object", &ProjectImporter::UpdateObject);
    return NoError;
}

GSErrCode ProjectImporter::UpdateWall(Bim::BimElementWall& existing, const Bim::BimElementWall& incoming) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Placement sent(incoming);
    Change change;
    if (GSErrCode err = ReadRecord(existing, change))
        return err;
    const Bim::BimWallData& now = existing.GetKindData();
    const Bim::BimWallData& to = incoming.GetKindData();
    UpdateCommon(sent, existing, incoming, handler, change);
    if (sent.Has(Keys::Flipped) && now.flipped != to.flipped)
        APPLY(change, API_WallType, flipped, to.flipped);
    if (sent.Has(Keys::Height) && Differs(now.height, to.height))
        APPLY(change, API_WallType, height, to.height);
    if (sent.Has(Keys::OffsetZ) && Differs(now.offsetZ, to.offsetZ))
        APPLY(change, API_WallType, bottomOffset, to.offsetZ);
    if (sent.Has(Keys::Thickness) && Differs(now.thickness, to.thickness))
        APPLY(change, API_WallType, thickness, to.thickness);
    if (sent.Has(Keys::RefOffset) && Differs(now.refOffset, to.refOffset))
        APPLY(change, API_WallType, offset, to.refOffset);
    if (sent.Has(Keys::RefLine)) {
        if (!CoordsEqual(now.refLine[0], to.refLine[0]))
            APPLY(change, API_WallType, begC, to.refLine[0]);
        if (!CoordsEqual(now.refLine[1], to.refLine[1]))
            APPLY(change, API_WallType, endC, to.refLine[1]);
    }
    if (sent.Has(Keys::RefLineLoc) && Bim::IsKnownRefLineLoc(sent.Get(Keys::RefLineLoc)) &&
        now.refLineLoc != to.refLineLoc)
        APPLY(change, API_WallType, referenceLineLocation,
              static_cast<API_WallReferenceLineLocationID>(to.refLineLoc));
    API_WallType& record = change.record.wall;
    API_WallType& mask = change.mask.wall;
    UpdateSurface(sent, Keys::SideMat, now.sideMat, to.sideMat, record.sidMat, mask.sidMat, handler,
                  change.count, incoming);
    UpdateSurface(sent, Keys::RefMat, now.refMat, to.refMat, record.refMat, mask.refMat, handler,
                  change.count, incoming);
    UpdateSurface(sent, Keys::OppMat, now.oppMat, to.oppMat, record.oppMat, mask.oppMat, handler,
                  change.count, incoming);
    UpdateStructure(sent, now, to, handler, record.modelElemStructureType, record.buildingMaterial,
                    record.composite, mask.modelElemStructureType, mask.buildingMaterial, mask.composite,
                    change.count, incoming);
    MemoHolder memo;
    return Commit(sent, existing, incoming, change, memo, 0);
}

GSErrCode ProjectImporter::UpdateSlab(Bim::BimElementSlab& existing, const Bim::BimElementSlab& incoming) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Placement sent(incoming);
    Change change;
    if (GSErrCode err = ReadRecord(existing, change))
        return err;
    const Bim::BimSlabData& now = existing.GetKindData();
    const Bim::BimSlabData& to = incoming.GetKindData();
    UpdateCommon(sent, existing, incoming, handler, change);
    if (sent.Has(Keys::Thickness) && Differs(now.thickness, to.thickness))
        APPLY(change, API_SlabType, thickness, to.thickness);
    // The document's "offsetZ" is the level with the reference plane's offset.
    if (sent.Has(Keys::OffsetZ) && Differs(now.level + now.levelOffset, to.level))
        APPLY(change, API_SlabType, level, to.level - now.levelOffset);
    API_SlabType& record = change.record.slab;
    API_SlabType& mask = change.mask.slab;
    UpdateSurface(sent, Keys::SideMat, now.sideMat, to.sideMat, record.sideMat, mask.sideMat, handler,
                  change.count, incoming);
    UpdateSurface(sent, Keys::TopMat, now.topMat, to.topMat, record.topMat, mask.topMat, handler,
                  change.count, incoming);
    UpdateSurface(sent, Keys::BotMat, now.botMat, to.botMat, record.botMat, mask.botMat, handler,
                  change.count, incoming);
    UpdateStructure(sent, now, to, handler, record.modelElemStructureType, record.buildingMaterial,
                    record.composite, mask.modelElemStructureType, mask.buildingMaterial, mask.composite,
                    change.count, incoming);
    MemoHolder memo;
    UInt64 memoMask = 0;
    if (GSErrCode err = UpdatePolygon(sent, now.polygonList, to.polygonList, record.poly, memo, memoMask))
        return err;
    if (memoMask != 0)
        ACAPI_ELEMENT_MASK_SET(change.mask, API_SlabType, poly);
    return Commit(sent, existing, incoming, change, memo, memoMask);
}

GSErrCode ProjectImporter::UpdateRoof(Bim::BimElementRoof& existing, const Bim::BimElementRoof& incoming) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Placement sent(incoming);
    Change change;
    if (GSErrCode err = ReadRecord(existing, change))
        return err;
    const Bim::BimRoofData& now = existing.GetKindData();
    const Bim::BimRoofData& to = incoming.GetKindData();
    UpdateCommon(sent, existing, incoming, handler, change);
    if (sent.Has(Keys::Thickness) && Differs(now.thickness, to.thickness))
        APPLY(change, API_RoofType, shellBase.thickness, to.thickness);
    if (sent.Has(Keys::OffsetZ) && Differs(now.offsetZ, to.offsetZ))
        APPLY(change, API_RoofType, shellBase.level, to.offsetZ);
    if (sent.Has(Keys::Angle) && Differs(now.angle, to.angle))
        APPLY(change, API_RoofType, planeRoof.angle, to.angle);
    API_RoofType& record = change.record.roof;
    API_RoofType& mask = change.mask.roof;
    if (sent.Has(Keys::BaseLine) &&
        (!CoordsEqual(now.baseLine[0], to.baseLine[0]) || !CoordsEqual(now.baseLine[1], to.baseLine[1]))) {
        record.planeRoof.baseLineBegC = to.baseLine[0];
        record.planeRoof.baseLineEndC = to.baseLine[1];
        ACAPI_ELEMENT_MASK_SET(change.mask, API_RoofType, planeRoof.baseLineBegC);
        ACAPI_ELEMENT_MASK_SET(change.mask, API_RoofType, planeRoof.baseLineEndC);
        ++change.count;
    }
    API_ShellBaseType& shell = record.shellBase;
    API_ShellBaseType& shellMask = mask.shellBase;
    UpdateSurface(sent, Keys::SideMat, now.sideMat, to.sideMat, shell.sidMat, shellMask.sidMat, handler,
                  change.count, incoming);
    UpdateSurface(sent, Keys::TopMat, now.topMat, to.topMat, shell.topMat, shellMask.topMat, handler,
                  change.count, incoming);
    UpdateSurface(sent, Keys::BotMat, now.botMat, to.botMat, shell.botMat, shellMask.botMat, handler,
                  change.count, incoming);
    UpdateStructure(sent, now, to, handler, shell.modelElemStructureType, shell.buildingMaterial,
                    shell.composite, shellMask.modelElemStructureType, shellMask.buildingMaterial,
                    shellMask.composite, change.count, incoming);
    MemoHolder memo;
    UInt64 memoMask = 0;
    if (GSErrCode err =
            UpdatePolygon(sent, now.polygonList, to.polygonList, record.planeRoof.poly, memo, memoMask))
        return err;
    if (memoMask != 0)
        ACAPI_ELEMENT_MASK_SET(change.mask, API_RoofType, planeRoof.poly);
    return Commit(sent, existing, incoming, change, memo, memoMask);
}

GSErrCode ProjectImporter::UpdateOpening(Bim::BimElementOpening& existing,
                                         const Bim::BimElementOpening& incoming) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Placement sent(incoming);
    Change change;
    if (GSErrCode err = ReadRecord(existing, change))
        return err;
    const Bim::BimOpeningData& now = existing.GetKindData();
    const Bim::BimOpeningData& to = incoming.GetKindData();
    if (sent.Has(Keys::HostId)) {
        const Bim::BimElementWall* wall = index.Walls().GetPtr(to.host.bimGuid);
        if (wall == nullptr) {
            Log("Error: Missing existing wall with guid: {%s}", Text(to.host.bimGuid.ToUniString()).c_str());
            return APIERR_BADID;
        }
        if (wall->GetApiGuid() != now.host.apiGuid) {
            Log("Error: Host wall guids is different");
            return APIERR_BADID;
        }
    }
    UpdateCommon(sent, existing, incoming, handler, change);
    // Windows and doors share their record's layout.
    if (sent.Has(Keys::HostLocation) && Differs(now.hostLocation, to.hostLocation))
        APPLY(change, API_WindowType, objLoc, to.hostLocation);
    if (sent.Has(Keys::SillHeight) && Differs(now.sillHeight, to.sillHeight))
        APPLY(change, API_WindowType, lower, to.sillHeight);
    if (sent.Has(Keys::Width) && Differs(now.width, to.width))
        APPLY(change, API_WindowType, openingBase.width, to.width);
    if (sent.Has(Keys::Height) && Differs(now.height, to.height))
        APPLY(change, API_WindowType, openingBase.height, to.height);
    const bool handSent = sent.Has(Keys::HandFlipped);
    const bool faceSent = sent.Has(Keys::FaceFlipped);
    if (handSent || faceSent) {
        // A member not sent keeps its current state: only what was sent changes.
        Bim::BimOpeningData flags;
        flags.SetFlags(SentBool(sent, Keys::HandFlipped, now.HandFlipped()),
                       SentBool(sent, Keys::FaceFlipped, now.FaceFlipped()));
        if (flags.mirrored != now.mirrored)
            APPLY(change, API_WindowType, openingBase.reflected, flags.mirrored);
        if (faceSent && flags.openingSide != now.openingSide) {
            change.record.window.openingBase.oSide = flags.openingSide;
            change.record.window.openingBase.refSide = flags.referenceSide;
            ACAPI_ELEMENT_MASK_SET(change.mask, API_WindowType, openingBase.oSide);
            ACAPI_ELEMENT_MASK_SET(change.mask, API_WindowType, openingBase.refSide);
            ++change.count;
        }
    }
    if (sent.Has(Keys::RevealDepth) && Differs(now.revealDepth, to.revealDepth)) {
        API_OpeningBaseType& base = change.record.window.openingBase;
        base.revealDepthFromSide = to.revealDepth;
        base.wallCutUsing = 0;
        base.extraFlag = to.extraFlag ? 1 : 0;
        ACAPI_ELEMENT_MASK_SET(change.mask, API_WindowType, openingBase.revealDepthFromSide);
        ACAPI_ELEMENT_MASK_SET(change.mask, API_WindowType, openingBase.wallCutUsing);
        ACAPI_ELEMENT_MASK_SET(change.mask, API_WindowType, openingBase.extraFlag);
        ++change.count;
    }
    MemoHolder memo;
    UInt64 memoMask = 0;
    if (GSErrCode err =
            UpdateParams(existing, incoming, now.libraryPart, to.libraryPart, handler, memo, memoMask))
        return err;
    return Commit(sent, existing, incoming, change, memo, memoMask);
}

GSErrCode ProjectImporter::UpdateObject(Bim::BimElementObject& existing,
                                        const Bim::BimElementObject& incoming) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Placement sent(incoming);
    Change change;
    if (GSErrCode err = ReadRecord(existing, change))
        return err;
    const Bim::BimObjectData& now = existing.GetKindData();
    const Bim::BimObjectData& to = incoming.GetKindData();
    UpdateCommon(sent, existing, incoming, handler, change);
    if (sent.Has(Keys::Location)) {
        if (Differs(now.z, to.z))
            APPLY(change, API_ObjectType, level, to.z);
        const API_Coord position = {to.x, to.y};
        if (!CoordsEqual({now.x, now.y}, position))
            APPLY(change, API_ObjectType, pos, position);
    }
    if (sent.Has(Keys::RotationZ) && Differs(now.rotationZ, to.rotationZ))
        APPLY(change, API_ObjectType, angle, to.rotationZ);
    if (sent.Has(Keys::Reflected) && now.reflected != to.reflected)
        APPLY(change, API_ObjectType, reflected, to.reflected);
    // The sizes go along with any other change, without making one.
    for (const auto& size :
         {std::make_pair("A", &API_ObjectType::xRatio), std::make_pair("B", &API_ObjectType::yRatio)}) {
        const Bim::BimGdlParam* param = to.libraryPart.parameters.GetPtr(GS::UniString(size.first));
        if (param == nullptr || param->IsArray() ||
            (param->GetValueKind() != Bim::BimGdlParam::KindInteger &&
             param->GetValueKind() != Bim::BimGdlParam::KindReal))
            continue;
        change.record.object.*size.second = param->GetNumValue() * MetresPerMillimetre;
        std::memset(&(change.mask.object.*size.second), 0xFF, sizeof(double));
    }
    MemoHolder memo;
    UInt64 memoMask = 0;
    if (GSErrCode err =
            UpdateParams(existing, incoming, now.libraryPart, to.libraryPart, handler, memo, memoMask))
        return err;
    return Commit(sent, existing, incoming, change, memo, memoMask);
}
