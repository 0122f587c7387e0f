/*
 * Reads building elements from the host into Bim elements and writes them as the project document.
 * SetBimGuids prepares a whole export: it reads the stories, then goes through the element types,
 * and each GUID passes through ReadElementByType to ReadKind, which reads, filters, stamps and
 * stores it. The selection reads join the same path at ReadElementByType. On the way the exporter
 * gathers attributes, library part files, used ids and the array positions of walls and openings,
 * which later steps rely on. ToJson therefore comes last, when the elements are complete.
 */
#include "Bim/Project/ProjectExporter.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Bim/Project/BimProjectInfo.hpp"
#include "Bim/Project/ProjectKeys.hpp"
#include "Bim/Values/BimStoryCommands.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/HostUtilities.hpp"
#include "Core/SelectedElements.hpp"
#include "Library/LibraryDownload.hpp"
#include "Library/LibraryFolders.hpp"

#include "Round.hpp"

#include <cstring>

namespace {

const char* const SetBimGuidsUndoName = "Quillane: Set BimGuids";
// The element lists of the model as the user sees it in its structure display.
constexpr UInt32 ElementListFilter = APIFilt_IsInStructureDisplay;
// The layer flag that the export clears: it keeps the layer's elements from changing.
constexpr Int16 LayerFlag2 = 0x0002;

using LogLine::Text;

std::string IdText(const Bim::BimElement& element) {
    return Text(element.GetBimId().ToUniString());
}

// The outline is what the document carries of a slab or roof.
bool HasOutline(const Bim::BimPolygonList& polygons) {
    // The first polygon is looked at only when the list has one; a list whose first polygon has no
    // points counts as no outline.
    return !polygons.IsEmpty() && !polygons[0].IsEmpty();
}

// Expects the pair's host GUID to be set and fills in the Bim id of the element at the noted
// position. When it returns false the pair is unchanged.
template <class Kind>
bool FindApiGuidPair(Bim::BimApiGuid& pair, const GS::Array<Kind>& array,
                     const std::unordered_map<API_Guid, USize>& positions) {
    auto found = positions.find(pair.apiGuid);
    // A position outside the array is treated as not found: position 5 in an array of 5 elements
    // is refused instead of read.
    if (found == positions.end() || found->second >= array.GetSize())
        return false;
    pair.bimGuid = array[found->second].GetBimId();
    return true;
}

// Keeps the first position of a host GUID, as a search from the front finds it.
// Only the whole project's document pairs walls and openings by them.
void NotePosition(std::unordered_map<API_Guid, USize>& positions, const API_Guid& guid, USize position,
                  bool needed) {
    if (needed)
        positions.emplace(guid, position);
}

} // namespace

// The range relies on the host's numbering, where window, door, object, lamp, slab and roof follow
// one another, while column and beam lie between wall and window and are refused. It has to agree
// with the cases of VisitSetOf, or a type accepted here fails there as invalid.
bool IsSupportedElemKind(API_ElemTypeID typeId) {
    return typeId == API_WallID || (typeId >= API_WindowID && typeId <= API_RoofID);
}

GSErrCode ClearLayerFlag2() {
    API_AttributeIndex count = 0;
    GSErrCode err = ACAPI_Attribute_GetNum(API_LayerID, &count);
    if (err != NoError) {
        Log("Error: ACAPI_Attribute_GetNum: %s", ApiErrorName(err));
        return err;
    }
    // Layer indexes start at 1 and may have gaps. The first layer is passed over, a deleted one is
    // skipped silently, and one that cannot be read is logged without ending the loop.
    for (Int32 index = 2; index <= static_cast<Int32>(count); ++index) {
        API_Attribute layer;
        // The host also takes input from this structure, so nothing left on the stack may remain
        // in it.
        std::memset(&layer, 0, sizeof(layer));
        layer.header.typeID = API_LayerID;
        layer.header.index = static_cast<API_AttributeIndex>(index);
        err = ACAPI_Attribute_Get(&layer);
        if (err == APIERR_DELETED)
            continue;
        if (err != NoError) {
            Log("Error: ACAPI_Attribute_Get: %s", ApiErrorName(err));
            continue;
        }
        // Clears the one bit and keeps the others: flags of 0x0006 become 0x0004. Layers without
        // the bit are not written at all.
        if ((layer.header.flags & LayerFlag2) != 0) {
            layer.header.flags = static_cast<Int16>(layer.header.flags & ~LayerFlag2);
            ACAPI_Attribute_Modify(&layer, nullptr);
        }
    }
    return NoError;
}

bool FindWallApiGuidPair(Bim::BimApiGuid& pair, const GS::Array<Bim::BimElementWall>& walls,
                         const std::unordered_map<API_Guid, USize>& positions) {
    return FindApiGuidPair(pair, walls, positions);
}

bool FindOpeningApiGuidPair(Bim::BimApiGuid& pair, const GS::Array<Bim::BimElementOpening>& openings,
                            const std::unordered_map<API_Guid, USize>& positions) {
    return FindApiGuidPair(pair, openings, positions);
}

// Prepares the export in a fixed order. A failed read of the offset or the stories returns before
// any layer or element is touched.
GSErrCode ProjectExporter::SetBimGuids() {
    API_Coord offset = {0.0, 0.0};
    if (GSErrCode err = GetDatabaseOffset(offset))
        return err;
    if (GSErrCode err = Bim::GetStories(stories))
        return err;
    if (setGuids) {
        // Has to come before the stamping, because elements on a layer that still has the flag
        // cannot take a new Bim id.
        ClearLayerFlag2();
        // The ids are written inside one command, so a single undo takes them all back. Without
        // setGuids nothing is stamped and the same collection runs with no undo step.
        GSErrCode err = ACAPI_CallUndoableCommand(GS::UniString(SetBimGuidsUndoName),
                                                  [this]() -> GSErrCode { return CollectAllElements(); });
        if (err != NoError)
            return err;
    } else if (GSErrCode err = CollectAllElements()) {
        return err;
    }
    // The set of files fills up while the elements are read, so the copy can start only now.
    CopyLibraryPartFiles();
    return NoError;
}

GSErrCode ProjectExporter::CollectAllElements() {
    // The leave-out rules apply only to a stamping export; a plain read of the model keeps
    // elements that a document could not carry.
    exportingAll = setGuids;
    // Walls come before windows and doors because an opening is kept only if its host wall has
    // already been noted in wallPositions.
    const API_ElemTypeID order[] = {API_WallID, API_SlabID,   API_RoofID, API_WindowID,
                                    API_DoorID, API_ObjectID, API_LampID};
    GSErrCode err = NoError;
    for (API_ElemTypeID typeId : order) {
        err = CollectList(typeId);
        if (err != NoError)
            break;
    }
    // Pairing waits for the last list: walls refer to openings that are read after them.
    if (err == NoError && setGuids)
        CheckApiGuidPairs();
    // Reached after a failure too, since the loop breaks instead of returning, so a later read of
    // the selection does not inherit the leave-out rules.
    exportingAll = false;
    return err;
}

GSErrCode ProjectExporter::CollectList(API_ElemTypeID typeId) {
    GS::Array<API_Guid> guids;
    GSErrCode err =
        ACAPI_Element_GetElemList(typeId, &guids, ElementListFilter, APIVarId_Generic, APINULLGuid);
    if (err != NoError) {
        Log("Error: ACAPI_Element_GetElemList: %s", ApiErrorName(err));
        return err;
    }
    // The count is added to what the array already holds, since two host types can share one: 30
    // windows followed by 12 doors make room for 42 openings.
    MakeRoom(typeId, guids.GetSize());
    for (const API_Guid& guid : guids) {
        // The first element that fails ends the list and, through CollectAllElements, the whole
        // collection. An element that is merely left out returns NoError and does not.
        if (GSErrCode readErr = ReadElementByType(guid, typeId))
            return readErr;
    }
    return NoError;
}

// Needs exactly one element of a supported type. An empty selection returns its code without a
// report, while the other two refusals tell the user.
GSErrCode ProjectExporter::ReadSelectedElement() {
    GS::Array<API_Guid> selected = GetSelectedElementGuids();
    if (selected.IsEmpty())
        return APIERR_NOSEL;
    if (selected.GetSize() > 1) {
        ShowReport("Please select only one element");
        return APIERR_GENERAL;
    }
    API_Elem_Head head;
    if (GSErrCode err = GetElementHead(selected[0], head))
        return err;
    if (!IsSupportedElemKind(head.typeID)) {
        ShowReport("Error: Invalid element type");
        return APIERR_BADELEMENTTYPE;
    }
    return ReadElementByType(head.guid, head.typeID);
}

// Takes any number of elements and, unlike the single read, passes over unsupported types, so a
// selection of columns alone gives NoError and no elements.
GSErrCode ProjectExporter::ReadSelectedElements() {
    GS::Array<API_Guid> selected = GetSelectedElementGuids();
    if (selected.IsEmpty())
        return APIERR_NOSEL;
    for (const API_Guid& guid : selected) {
        API_Elem_Head head;
        if (GSErrCode err = GetElementHead(guid, head))
            return err;
        if (!IsSupportedElemKind(head.typeID))
            continue;
        if (GSErrCode err = ReadElementByType(guid, head.typeID))
            return err;
    }
    return NoError;
}

// Maps host types to arrays for both MakeRoom and ReadElementByType. The visitor is generic
// because each array has its own element type; windows share one array with doors, and objects
// share one with lamps.
template <class Visit> bool ProjectExporter::VisitSetOf(API_ElemTypeID typeId, Visit&& visit) {
    switch (typeId) {
    case API_WallID:
        visit(elements.walls);
        return true;
    case API_WindowID:
    case API_DoorID:
        visit(elements.openings);
        return true;
    case API_ObjectID:
    case API_LampID:
        visit(elements.objects);
        return true;
    case API_SlabID:
        visit(elements.slabs);
        return true;
    case API_RoofID:
        visit(elements.roofs);
        return true;
    default:
        return false;
    }
}

// A whole project's elements are not moved as their arrays grow.
void ProjectExporter::MakeRoom(API_ElemTypeID typeId, USize count) {
    VisitSetOf(typeId, [count](auto& set) { set.SetCapacity(set.GetSize() + count); });
}

GSErrCode ProjectExporter::ReadElementByType(const API_Guid& guid, API_ElemTypeID typeId) {
    GSErrCode err = NoError;
    // Two results are kept apart: the return value tells whether the type has an array, and err,
    // captured by reference, carries the outcome of the read.
    if (VisitSetOf(typeId, [&](auto& set) { err = ReadKind(guid, typeId, set); }))
        return err;
    Log("Error: Invalid element type");
    return APIERR_BADELEMENTTYPE;
}

// Clears the whole structure and sets only the GUID, by which the host finds the element. After an
// error the contents are not to be used.
GSErrCode ProjectExporter::ReadHostElement(const API_Guid& guid, API_Element& element) {
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    GSErrCode err = ACAPI_Element_Get(&element);
    if (err != NoError)
        Log("Error: ACAPI_Element_Get: %s", ApiErrorName(err));
    return err;
}

// Asks the host for a type's name once and keeps the answer in typeNames, so a thousand walls cost
// one query. TypeNameOf reads the same table when the document is written.
bool ProjectExporter::LeftOutForTypeName(const Bim::BimElement& element) {
    if (!exportingAll)
        return false;
    const Int32 typeId = static_cast<Int32>(element.GetHead().typeID);
    auto known = typeNames.find(typeId);
    TypeName name;
    if (known != typeNames.end()) {
        name = known->second;
    } else {
        const GS::UniString hostName = GetTypeName(element.GetHead().typeID);
        name.text = Text(hostName);
        name.taken = Bim::BimElement::IsTypeWord(hostName);
        // No name is a failed query: the next element asks again.
        if (!hostName.IsEmpty())
            typeNames.emplace(typeId, name);
    }
    if (name.taken)
        return false;
    const char* const kindWords[] = {"Element", "Wall", "Slab", "Roof", "Opening", "Object"};
    // The words must stand in the order of the kind numbers. A number past the list falls back to
    // the general word: with six words, 0 to 5 are used as they are and 6 becomes 0, "Element".
    const UInt32 kind = element.GetKind() < sizeof(kindWords) / sizeof(kindWords[0]) ? element.GetKind() : 0;
    Log("Warning: %s left out, its type name '%s' is not one a document takes: %s", kindWords[kind],
        name.text.c_str(), Text(APIGuidToString(element.GetApiGuid())).c_str());
    return true;
}

// Without a set of ids everything is read whole. ReadKind asks between SetHead and CopyFromHost,
// so the Bim id has to be known from the head alone.
Bim::HostReadDepth ProjectExporter::DepthOf(const Bim::BimElement& element) const {
    if (wholeIds == nullptr || wholeIds->ContainsKey(element.GetBimId()))
        return Bim::HostReadDepth::Whole;
    return Bim::HostReadDepth::Binding;
}

// Gives null when the type's name was not noted, as after a read outside a whole export, or is no
// word of the document. The pointer leads into the table's own string and is valid as long as that
// entry stays.
const char* ProjectExporter::TypeNameOf(const Bim::BimElement& element) const {
    auto known = typeNames.find(static_cast<Int32>(element.GetHead().typeID));
    return known != typeNames.end() && known->second.taken ? known->second.text.c_str() : nullptr;
}

GSErrCode ProjectExporter::AcceptElement(Bim::BimElement& element) {
    // An error met while the element was being read is kept in it and surfaces here, before any id
    // is written.
    if (GSErrCode err = element.GetReadError())
        return err;
    if (!setGuids)
        return NoError;
    if (GSErrCode err = element.EnsureBimId())
        return err;
    // Two host elements under one id would read back as one element.
    if (!stampedIds.Add(element.GetBimId(), true)) {
        // The old id's text is saved first, because GenerateBimId replaces the id and the warning
        // names both.
        const std::string old = IdText(element);
        if (GSErrCode err = element.GenerateBimId())
            return err;
        Log("Warning: Bim id '%s' already used by another element, replaced by '%s'", old.c_str(),
            IdText(element).c_str());
        // The fresh id is noted as well, so a later element that carries it is caught in turn. The
        // element read first keeps the disputed id.
        stampedIds.Add(element.GetBimId(), true);
    }
    return NoError;
}

// Notes what the element refers to, so that the document can bring it along. Kinds with a library
// part refer to attributes through their parameters, the others through their structure and
// surfaces.
template <class Kind> void ProjectExporter::CollectAttributes(const Kind& element) {
    const auto& data = element.GetKindData();
    if constexpr (Kind::Traits.libraryPart) {
        if (collectAttributes) {
            attributeHandler.AddLayer(element.GetHead().layer);
            for (const auto& entry : data.libraryPart.parameters)
                CollectGdlParamAttributes(entry.second);
        }
        if (collectLibraryParts)
            libraryPartFiles.Add(data.libraryPart.location);
    } else if (collectAttributes) {
        // A structure that is neither a building material nor a composite adds no structure
        // attribute; the layer and surfaces are still noted.
        if (data.structureType == Bim::StructureBuildingMaterial)
            attributeHandler.AddBuildingMaterial(
                static_cast<AttributeHandler::Index>(data.buildingMaterialIndex));
        else if (data.structureType == Bim::StructureComposite)
            attributeHandler.AddComposite(static_cast<AttributeHandler::Index>(data.compositeIndex));
        attributeHandler.AddLayer(element.GetHead().layer);
        // An index counts only when the override is on; otherwise the element does not use that
        // surface.
        Bim::Row::ForEachSurface(Kind::Rows, data, [this](const API_OverriddenAttribute& surface) {
            if (surface.overridden)
                attributeHandler.AddSurface(surface.attributeIndex);
        });
    }
}

// For a kind without an outline this comes down to false. Openings do not get here, because
// overload resolution prefers the non-template version below.
template <class Kind> bool ProjectExporter::LeftOutForShape(const Kind& element, const API_Guid& guid) const {
    if constexpr (Kind::Traits.outline) {
        if (exportingAll && !HasOutline(element.GetKindData().polygonList)) {
            Log("Warning: %s left out, its outline has no points: %s", Kind::Traits.name,
                Text(APIGuidToString(guid)).c_str());
            return true;
        }
    }
    return false;
}

// Its document would name no host wall, and its importer refuses that.
bool ProjectExporter::LeftOutForShape(const Bim::BimElementOpening& opening, const API_Guid& guid) const {
    // A wall that was itself left out has no position, so its openings go with it.
    if (exportingAll && wallPositions.count(opening.GetKindData().host.apiGuid) == 0) {
        Log("Warning: Opening left out, its host wall is not exported: %s",
            Text(APIGuidToString(guid)).c_str());
        return true;
    }
    return false;
}

// Carries one element from the host to its array. The order matters: what the document cannot
// carry is dropped first, then the id is settled, then attributes are noted, and only then is the
// element filtered by id and stored.
template <class Kind>
GSErrCode ProjectExporter::ReadKind(const API_Guid& guid, API_ElemTypeID typeId, GS::Array<Kind>& set) {
    API_Element host;
    if (GSErrCode err = ReadHostElement(guid, host))
        return err;
    Kind element;
    if (Kind::TakesType(typeId)) {
        element.SetHead(host.header);
        element.CopyFromHost(host, &libPartCache, DepthOf(element));
    } else
        Log("Error: Invalid Element Type: %s", Text(GetTypeName(typeId)).c_str());
    // Leaving an element out is no error, so the list goes on. As this comes before AcceptElement,
    // such an element is not stamped and does not use up an id.
    if (!element.IsLinked() || LeftOutForShape(element, guid) || LeftOutForTypeName(element))
        return NoError;
    if (GSErrCode err = AcceptElement(element))
        return err;
    // Comes before the filter by kept ids, so elements that are let go still add their attributes
    // and files.
    CollectAttributes(element);
    if (keptIds != nullptr && !keptIds->ContainsKey(element.GetBimId()))
        return NoError;
    if (!keepMetaInfo)
        element.ForgetMetaInfos();
    // The array's size before the push is the index the element is about to get: with 3 walls
    // stored, the next is noted at 3. Noting it after the filters keeps positions and array in
    // step.
    if (std::unordered_map<API_Guid, USize>* positions = PositionsOf(element))
        NotePosition(*positions, element.GetApiGuid(), set.GetSize(), exportingAll);
    set.Push(std::move(element));
    return NoError;
}

// Only integer parameters of three host types hold attribute indexes; a number of another type is
// a plain value and must not be looked up as one.
void ProjectExporter::CollectGdlParamAttributes(const Bim::BimGdlParam& param) {
    if (param.GetValueKind() != Bim::BimGdlParam::KindInteger)
        return;
    const UInt32 hostType = param.GetApiType();
    if (hostType != APIParT_Mater && hostType != APIParT_FillPat && hostType != APIParT_BuildingMaterial)
        return;
    // One parameter can yield several indexes. Despite its name the helper serves surfaces and
    // building materials here as well as fills.
    for (short index : CollectGdlFillIndexes(param)) {
        if (hostType == APIParT_Mater)
            attributeHandler.AddSurface(index);
        else if (hostType == APIParT_FillPat)
            attributeHandler.AddFill(index);
        else
            attributeHandler.AddBuildingMaterial(index);
    }
}

// Empty fills are left out of "Patterns", and a receiver maps -1 to its own
// empty fill, as the surfaces and building materials refer to one; an index
// kept here would come back as whatever fill has it there.
void ProjectExporter::ReferToEmptyFills(Bim::BimLibraryPart& part) const {
    for (auto& entry : part.parameters) {
        Bim::BimGdlParam& param = entry.second;
        if (param.GetApiType() != APIParT_FillPat || param.GetValueKind() != Bim::BimGdlParam::KindInteger)
            continue;
        // Changes the parameter in place: if fill 12 is empty, a value of 12 becomes -1, while the
        // index of a fill with content stays.
        param.MapNumbers([this](double value) {
            return attributeHandler.IsEmptyFill(RoundToShort(value)) ? -1.0 : value;
        });
    }
}

// Fills in Bim ids on both sides through references into the stored elements, so the document can
// name a wall's openings and an opening's wall. A link without a partner is logged and keeps the
// Bim id it had.
void ProjectExporter::CheckApiGuidPairs() {
    for (Bim::BimElementOpening& opening : elements.openings) {
        Bim::BimApiGuid& host = opening.GetKindData().host;
        if (!FindWallApiGuidPair(host, elements.walls, wallPositions))
            Log("Error: Not found BimApiGuid pair: %s", Text(APIGuidToString(host.apiGuid)).c_str());
    }
    for (Bim::BimElementWall& wall : elements.walls) {
        for (Bim::BimApiGuid& link : wall.GetKindData().openings) {
            if (!FindOpeningApiGuidPair(link, elements.openings, openingPositions))
                Log("Error: Not found BimApiGuid pair: %s", Text(APIGuidToString(link.apiGuid)).c_str());
        }
    }
}

GSErrCode ProjectExporter::CopyLibraryPartFiles() {
    GS::UniString folder;
    if (GSErrCode err = GetDownloadFolder(folder))
        return err;
    // The files are held in a set, so a library part used by many elements is copied once.
    return CopyFilesIntoFolder(libraryPartFiles, IO::Location(folder));
}

StatusCode ProjectExporter::ToJson(Json::Value& response) {
    Json::Value attributes(Json::objectValue);
    // Comes first so that a failure returns before the response or the stored elements are
    // changed.
    if (StatusCode status = attributeHandler.GetAttributesJSON(attributes))
        return status;

    // This alters the stored elements and not just their written form, so GetElements and
    // TakeElements give the replaced fill numbers afterwards.
    for (Bim::BimElementOpening& opening : elements.openings)
        ReferToEmptyFills(opening.GetKindData().libraryPart);
    for (Bim::BimElementObject& object : elements.objects)
        ReferToEmptyFills(object.GetKindData().libraryPart);

    Json::Value levels(Json::arrayValue);
    for (const Bim::BimStory& story : stories) {
        levels.append(story.ToJson());
        Log("Info: Level export success: '%s' #%d", Text(story.GetName()).c_str(), story.GetIndex());
    }

    Json::Value toCreate(Json::objectValue);
    // The lines are picked by a running number, so they must stand in the order in which
    // ForEachKind visits the arrays.
    const char* const successLines[] = {"Info: Wall export success: '%s'", "Info: Slab export success: '%s'",
                                        "Info: Roof export success: '%s'",
                                        "Info: Opening export success: '%s'",
                                        "Info: Object export success: '%s'"};
    size_t kind = 0;
    elements.ForEachKind([&](const auto& array, const char* setName) {
        Json::Value set(Json::arrayValue);
        for (const auto& element : array) {
            Json::Value object;
            element.ToJson(object, TypeNameOf(element));
            // The id's text as just written, not formatted a second time.
            Log(successLines[kind], object[Bim::ElementKeys::BimId].asCString());
            // The move empties the object, which is why the log line that reads its id comes
            // before.
            set.append(std::move(object));
        }
        toCreate[setName] = std::move(set);
        // Advances for an empty array too, or the next kind would be logged with the wrong line.
        ++kind;
    });

    // Whatever the response held is dropped, and it is built only once the parts that can fail are
    // done.
    response = Json::Value(Json::objectValue);
    response[ProjectKeys::Attributes] = std::move(attributes);
    response[ProjectKeys::ElementsToCreate] = std::move(toCreate);
    // An export asks for creation only; the other two groups are still written, with nothing in
    // them.
    response[ProjectKeys::ElementsToModify] = MakeEmptyElementGroups();
    response[ProjectKeys::ElementsToDelete] = MakeEmptyElementGroups();
    response[ProjectKeys::Levels] = std::move(levels);
    response[ProjectKeys::Verb] = "GET-PROJECT";
    Bim::BimProjectInfo info;
    info.SetDefaults();
    info.ToJson(response);
    return StatusOk;
}
