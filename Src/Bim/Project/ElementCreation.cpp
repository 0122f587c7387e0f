// The creation pass: each element of the document's "ElementsToCreate" becomes
// a host element bound to its Bim id.
#include "Bim/Elements/ElementComparisons.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Bim/Project/ProjectImporter.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/BimUserData.hpp"
#include "Core/CommandLog.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Core/MemoHolder.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// One "Error: " line for a creation the host refuses, whatever the kind.
GSErrCode CreateHostElement(API_Element& record, API_ElementMemo* memo) {
    // On success the host fills the record's header with the new element's guid. The callers rely
    // on that when they bind the id and run the parameter script from the same record.
    GSErrCode err = ACAPI_Element_Create(&record, memo);
    if (err != NoError)
        Log("Error: ACAPI_Element_Create: #%s", ApiErrorName(err));
    return err;
}

// The parameter-script run's flag for a freshly placed part.
constexpr UInt32 ParamScriptNewElement = 0x10000000;

using LogLine::Text;

std::string IdText(const Bim::BimElement& element) {
    return Text(element.GetBimId().ToUniString());
}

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

// Needs the header of an element that is already placed. The host's answer is ignored, so a
// failing script does not fail the creation.
void RunParamScript(API_Elem_Head& head) {
    UInt32 flags = ParamScriptNewElement;
    ACAPI_Goodies(APIAny_RunGDLParScriptID, &head, &flags, nullptr, nullptr);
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

template <class Kind> GSErrCode ProjectImporter::CreateOne(Kind& element) {
    GSErrCode err = ClaimNewBimId(element, Kind::Traits.name) ? CreateNew(element) : APIERR_BADID;
    if (err != NoError)
        Log("Error: %s creation failed: '%s'", Kind::Traits.name, IdText(element).c_str());
    else
        Log("Info: %s creation success: '%s'", Kind::Traits.name, IdText(element).c_str());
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
    const bool archicad = IsArchicadDocument();
    toCreate.ForEachKind([this, archicad](auto& array, const char*) {
        using Kind = std::decay_t<decltype(array[0])>;
        // Their library parts name ARCHICAD parts only in an ARCHICAD document.
        if (Kind::Traits.libraryPart && !archicad) {
            for (const Kind& element : array)
                Log("Warning: %s skipped, the document's platform is not archicad: '%s'", Kind::Traits.name,
                    IdText(element).c_str());
            return;
        }
        for (Kind& element : array)
            CreateOne(element);
    });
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

template <class Kind> GSErrCode ProjectImporter::CreateNew(Kind& element) {
    Bim::NewPart part;
    if constexpr (Kind::Traits.libraryPart) {
        API_LibPart found;
        if (GSErrCode err = FindCreationPart(element.GetKindData().libraryPart, found))
            return err;
        if (GSErrCode err = PlaceInWall(element))
            return err;
        part.libInd = found.index;
    }
    if constexpr (Kind::Traits.libraryPart || Kind::Traits.outline) {
        MemoHolder memo;
        return CreateWithMemo(element, part, &memo);
    } else {
        return CreateWithMemo(element, part, nullptr);
    }
}

template <class Kind>
GSErrCode ProjectImporter::CreateWithMemo(Kind& element, Bim::NewPart& part, MemoHolder* memo) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    if constexpr (Kind::Traits.libraryPart) {
        if (GSErrCode err =
                ACAPI_LibPart_GetParams(part.libInd, &part.a, &part.b, &part.paramCount, &(*memo)->params)) {
            Log("Error: ACAPI_LibPart_GetParams: #%s", ApiErrorName(err));
            return err;
        }
    }
    Bim::NewRecord fill(element, Kind::NewTypeId(element.GetHead()), handler);
    if (GSErrCode err = element.FillNewRecord(fill, memo, part))
        return err;
    if constexpr (Kind::Traits.libraryPart) {
        API_AddParType** params = (*memo)->params;
        const Int32 count = part.paramCount;
        if (GSErrCode err = ImportGdlParams(
                params, count,
                BroughtParams(element, params, count, element.GetKindData().libraryPart, handler), handler))
            return err;
    }
    if (GSErrCode err = CreateHostElement(fill.record, memo != nullptr ? &memo->Get() : nullptr))
        return err;
    if constexpr (Kind::Traits.libraryPart)
        RunParamScript(fill.record.header);
    if (GSErrCode err = BindCreated(element, fill.record.header))
        return err;
    if (GSErrCode err = AfterCreated(element, fill.record))
        return err;
    return element.WriteMetaInfos();
}

GSErrCode ProjectImporter::AfterCreated(Bim::BimElementWall& wall, API_Element& record) {
    index.Add(wall);
    createdWalls.emplace(wall.GetBimId(), record.header.guid);
    return wall.SetCreatedHeight(record);
}

GSErrCode ProjectImporter::FindCreationPart(const Bim::BimLibraryPart& part, API_LibPart& found) const {
    // Looks only in the table of parts already gathered by the importer and does not ask the host,
    // so that table must be filled before the creation pass. The output is written only on
    // success.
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

GSErrCode ProjectImporter::PlaceInWall(Bim::BimElementOpening& opening) const {
    Bim::BimOpeningData& data = opening.GetKindData();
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
    return NoError;
}
