// The deletion pass: the elements of "ElementsToDelete" that the project holds
// under their Bim ids leave it, openings before their walls.
#include "Bim/Project/ProjectImporter.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/MemoryHandle.hpp"

#include "BM.hpp"

#include <cstring>

namespace {

using LogLine::Text;

// Each member is a printf format. DeleteKind passes the id alone to notFound, nullGuid and
// deleted, but the id and then the error name to failed, so a changed text must keep that number
// and order of %s.
struct DeletionLines {
    const char* notFound;
    const char* nullGuid;
    const char* failed;
    const char* deleted;
};

// In the order of the pass: objects, openings, roofs, slabs, walls.
const DeletionLines KindLines[] = {
    {"Warning: Object not exist: '%s'", "Warning: Object API_Guid is null: '%s'",
     "Error: Can't delete object: '%s' #%s", "Info: Object delete success: '%s'"},
    {"Warning: Opening not exist: %s", "Warning: Opening API_Guid is null: %s",
     "Error: Can't delete opening: '%s' #%s", "Info: Opening delete success: '%s'"},
    {"Warning: Roof not exist: %s", "Warning: Roof API_Guid is null: %s",
     "Error: Can't delete roof: '%s' #%s", "Info: Roof delete success: '%s'"},
    {"Warning: Slab not exist: %s", "Warning: Slab API_Guid is null: %s",
     "Error: Can't delete slab: '%s' #%s", "Info: Slab delete success: '%s'"},
    {"Warning: Wall not exist: %s", "Warning: Wall API_Guid is null: %s",
     "Error: Can't delete wall: '%s' #%s", "Info: Wall delete success: '%s'"},
};

} // namespace

// Removes one element by its guid and returns the host's error code. From version 23 the host
// takes an array of guids; before that it takes a handle of element headers, built here with a
// single entry.
GSErrCode DeleteApiElement(const API_Guid& guid) {
#if AC_VERSION >= 23
    GS::Array<API_Guid> guids;
    guids.Push(guid);
    GSErrCode err = ACAPI_Element_Delete(guids);
#else
    HandleHolder handle(BMAllocateHandle(static_cast<Int32>(sizeof(API_Elem_Head)), ALLOCATE_CLEAR, 0));
    if (handle.Get() == nullptr) {
        GSErrCode allocError = BMError();
        DebugLog("Error: Cannot allocate Element Header: #%s", ApiErrorName(allocError));
        // A null handle can come with BMError reporting no error. The out-of-memory code then
        // stands in, so that the caller does not read the failure as a successful deletion.
        return allocError != NoError ? allocError : APIERR_MEMFULL;
    }
    API_Elem_Head** heads = reinterpret_cast<API_Elem_Head**>(handle.Get());
    std::memset(*heads, 0, sizeof(API_Elem_Head));
    (*heads)[0].guid = guid;
    GSErrCode err = ACAPI_Element_Delete(heads, 1);
#endif
    if (err != NoError)
        DebugLog("Error: Cannot delete Element: #%s", ApiErrorName(err));
    return err;
}

// A deleted element leaves the index for the rest of the request, a wall with
// the openings it held, so that nothing is deleted twice or placed in it.
void ProjectImporter::ForgetDeleted(const Bim::BimElement& element) {
    deletedIds.insert(element.GetBimId());
    if (element.GetKind() != Bim::KindWall)
        return;
    if (!openingsByWallBuilt) {
        index.Openings().ForEach([this](const Bim::BimElementOpening& opening) {
            openingsByWall[opening.GetKindData().host.apiGuid].push_back(opening.GetBimId());
        });
        openingsByWallBuilt = true;
    }
    auto held = openingsByWall.find(element.GetApiGuid());
    if (held == openingsByWall.end())
        return;
    for (const GS::Guid& opening : held->second)
        deletedIds.insert(opening);
}

template <class Kind>
void ProjectImporter::DeleteKind(const GS::Array<Kind>& elements, const ElementIndex::Table<Kind>& table,
                                 UInt32 kindPosition) {
    const DeletionLines& lines = KindLines[kindPosition];
    for (const Kind& element : elements) {
        const std::string idText = Text(element.GetBimId().ToUniString());
        const Kind* existing = FindExisting(table, element.GetBimId());
        if (existing == nullptr) {
            Log(lines.notFound, idText.c_str());
            continue;
        }
        if (Bim::IsNullGuid(existing->GetApiGuid())) {
            Log(lines.nullGuid, idText.c_str());
            continue;
        }
        if (GSErrCode err = DeleteApiElement(existing->GetApiGuid())) {
            Log(lines.failed, idText.c_str(), ApiErrorName(err));
            continue;
        }
        Log(lines.deleted, idText.c_str());
        ForgetDeleted(*existing);
    }
}

// The number in each call is the row of KindLines, so calls and rows must change together. Walls
// come last because a deleted wall takes its openings along; in the other order, openings listed
// themselves would be gone before their turn. Failures of single elements show only in the log, as
// the result is NoError either way.
GSErrCode ProjectImporter::DeleteElements() {
    const Bim::BimElements& toDelete = project.GetToDelete();
    DeleteKind(toDelete.objects, index.Objects(), 0);
    DeleteKind(toDelete.openings, index.Openings(), 1);
    DeleteKind(toDelete.roofs, index.Roofs(), 2);
    DeleteKind(toDelete.slabs, index.Slabs(), 3);
    DeleteKind(toDelete.walls, index.Walls(), 4);
    return NoError;
}
