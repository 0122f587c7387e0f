// The update pass: the elements of "ElementsToModify" that the project holds
// change in the members the document sends, and only where they differ.
#include "Bim/Elements/ElementComparisons.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Bim/Project/ProjectImporter.hpp"
#include "Bim/Properties/MetaInfoProperties.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Core/MemoHolder.hpp"

#include <type_traits>

namespace Keys = Bim::ElementKeys;

namespace {

// Handed by address to APIAny_RunGDLParScriptID in Commit, once a change has written parameters.
constexpr UInt32 ParamScriptNewElement = 0x10000000;

using LogLine::Text;

// Fills the change's record with the element as the host holds it now, so the differences are laid
// over current values and not over an empty record. The GUID has to be in the header first,
// because ACAPI_Element_Get finds the element by it.
GSErrCode ReadRecord(const Bim::BimElement& existing, Bim::HostChange& change) {
    change.record.header.guid = existing.GetApiGuid();
    if (GSErrCode err = ACAPI_Element_Get(&change.record)) {
        Log("Error: ACAPI_Element_Get: %s", ApiErrorName(err));
        return err;
    }
    return NoError;
}

// The incoming parameters that the part has and whose attributes the document
// brought; each other one is skipped with its warning and changes nothing.
Bim::BimLibraryPart ApplicableParams(const Bim::BimElement& element, const Bim::BimLibraryPart& current,
                                     const Bim::BimLibraryPart& incoming, const AttributeHandler& handler) {
    Bim::BimLibraryPart applicable;
    for (const auto& entry : incoming.parameters) {
        // The snapshot's library part decides which names count; an unknown name costs that one
        // parameter and not the element's update.
        const Bim::BimGdlParam* have = current.parameters.GetPtr(entry.first);
        if (have == nullptr) {
            Log("Warning: Parameter '%s' of '%s' is not a parameter of its library part, skipped.",
                entry.first.ToCStr(CC_UTF8).Get(), element.GetBimId().ToUniString().ToCStr(CC_UTF8).Get());
            continue;
        }
        // The type tested is the part's own and not the incoming entry's, since the part decides
        // whether a number refers to an attribute.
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
    // The memo is read before anything is compared, so a failed read fails the element even when
    // no parameter would have changed.
    if (GSErrCode err = ACAPI_Element_GetMemo(existing.GetApiGuid(), &memo.Get(), APIMemoMask_AddPars)) {
        Log("Error: ACAPI_Element_GetMemo: #%s", ApiErrorName(err));
        return err;
    }
    const Bim::BimLibraryPart applicable = ApplicableParams(element, current, incoming, handler);
    // Equal values leave memoMask as the caller set it, and no parameter list is marked for
    // writing.
    if (GdlParamsEqual(current, applicable, handler))
        return NoError;
    const Int32 count = GdlParamCount(memo->params);
    // The incoming values go into the list just read from the host, so parameters that the
    // document does not name go back with it.
    if (GSErrCode err = ImportGdlParams(memo->params, count, applicable, handler))
        return err;
    // Set only after the import succeeded; Commit compares with this same value to decide whether
    // the parameter script runs.
    memoMask = APIMemoMask_AddPars;
    return NoError;
}

// The change when anything differs, then the parameter script and the meta information.
GSErrCode Commit(const Bim::SentMembers& sent, const Bim::BimElement& existing,
                 const Bim::BimElement& incoming, Bim::HostChange& change, MemoHolder& memo,
                 UInt64 memoMask) {
    // With no member counted and an empty memo mask the host is not asked to change anything, so
    // an element that already matches stays untouched.
    if (change.count != 0 || memoMask != 0) {
        if (GSErrCode err = ACAPI_Element_Change(&change.record, &change.mask, &memo.Get(), memoMask, true)) {
            Log("Error: ACAPI_Element_Change: #%s", ApiErrorName(err));
            return err;
        }
        // Reached only after the host accepted the change; when just record members differed,
        // memoMask is 0 and no script runs.
        if (memoMask == APIMemoMask_AddPars) {
            UInt32 flags = ParamScriptNewElement;
            ACAPI_Goodies(APIAny_RunGDLParScriptID, &change.record.header, &flags, nullptr, nullptr);
        }
    }
    // Meta information is not part of the change record, so it is replaced whenever the document
    // sends it, even if nothing else differed. An error here is the element's result although the
    // change above is already made.
    if (sent.SendsMetaInfo())
        return Bim::ReplaceMetaInfoProperties(existing.GetApiGuid(), incoming.GetMetaInfos());
    return NoError;
}

} // namespace

// Takes the incoming elements of one kind in turn: a known id is updated, an unknown one is queued
// for creation. A failure is logged and the loop goes on, so one bad element does not hold up the
// rest.
template <class Kind>
void ProjectImporter::UpdateKind(const GS::Array<Kind>& incoming, const ElementIndex::Table<Kind>& table,
                                 GS::Array<Kind>& toCreate) {
    const char* kindName = Kind::Traits.name;
    for (const Kind& element : incoming) {
        const GS::UniString id = element.GetBimId().ToUniString();
        // The snapshot does not know what the first entry changed: a second one
        // would be compared with stale values.
        if (!modifiedIds.insert(element.GetBimId()).second) {
            // The ids are shared by the kinds: one listed under both walls and slabs is handled as
            // a wall, because UpdateElements takes walls first, and the slab is skipped here.
            Log("Warning: %s not updated, its Bim id is listed twice: '%s'", kindName, Text(id).c_str());
            continue;
        }
        const Kind* found = table.GetPtr(element.GetBimId());
        if (found != nullptr) {
            if (UpdateOne(*found, element) == NoError)
                Log("Info: %s update success: '%s'", kindName, Text(id).c_str());
            else
                Log("Error: %s update failed: '%s'", kindName, Text(id).c_str());
            continue;
        }
        Log("Warning: %s is missing (create): %s", kindName, Text(id).c_str());
        // Created only from a complete element: the defaults of a partial one
        // would place a wall of length 0 at the origin.
        Kind complete;
        // Parses the element's own JSON a second time into a fresh object, now with the demands
        // made on a new element, which the partial form of an update need not meet.
        if (complete.FromJson(element.GetJson(), true) != StatusOk) {
            Log("Error: %s not created, its document lacks members of a new element: '%s'", kindName,
                Text(id).c_str());
            continue;
        }
        // Nothing is placed here: the element joins the project's creation list, so that list has
        // to be worked through after this pass.
        toCreate.Push(complete);
    }
}

// Gathers the ids whose parameters or outline the update will compare, in the table type that
// ProjectExporter::ReadWholeOnly takes. A slab that sends no polygon list is not in it, so a
// shallower read of that slab will do.
ProjectExporter::BimIdTable ProjectImporter::ComparedWhole() const {
    ProjectExporter::BimIdTable ids;
    project.GetToModify().ForEachKind([&ids](const auto& array, const char*) {
        for (const auto& element : array) {
            using Kind = std::decay_t<decltype(element)>;
            // Stays false for a kind with neither a library part nor an outline, whose elements
            // are then never listed.
            bool whole = false;
            if constexpr (Kind::Traits.libraryPart)
                whole = !element.GetKindData().libraryPart.parameters.IsEmpty();
            if constexpr (Kind::Traits.outline)
                whole = Bim::SentMembers(element).Has(Keys::PolygonList);
            if (whole)
                ids.Add(element.GetBimId(), true);
        }
    });
    return ids;
}

// Reads one list of the project while adding to another, the creation list. The result is NoError
// even when elements failed, since their failures are told in the log alone.
GSErrCode ProjectImporter::UpdateElements() {
    const Bim::BimElements& modify = static_cast<const Bim::BimProject&>(project).GetToModify();
    Bim::BimElements& toCreate = project.GetToCreate();
    UpdateKind(modify.walls, index.Walls(), toCreate.walls);
    UpdateKind(modify.slabs, index.Slabs(), toCreate.slabs);
    UpdateKind(modify.roofs, index.Roofs(), toCreate.roofs);
    UpdateKind(modify.openings, index.Openings(), toCreate.openings);
    UpdateKind(modify.objects, index.Objects(), toCreate.objects);
    return NoError;
}

// Gathers the differences of one element in a record and a memo and leaves handing them to the
// host to Commit, so an error on the way returns before that change is made.
template <class Kind> GSErrCode ProjectImporter::UpdateOne(const Kind& existing, const Kind& incoming) {
    const AttributeHandler& handler = project.GetAttributeHandler();
    const Bim::SentMembers sent(incoming);
    Bim::HostChange change;
    if (GSErrCode err = ReadRecord(existing, change))
        return err;
    // Comes before any difference is gathered: an opening sent with another host wall is refused
    // as a whole and not changed in part.
    if (GSErrCode err = CheckHostWall(sent, existing, incoming))
        return err;
    const Bim::MemberChange members{sent, handler, incoming, change};
    Bim::ChangeHead(members, existing, incoming);
    existing.ChangeMembers(members, incoming);
    MemoHolder memo;
    // Zero means that the memo carries nothing to write; the outline and parameter steps below set
    // it when they find a difference.
    UInt64 memoMask = 0;
    if constexpr (Kind::Traits.outline) {
        if (GSErrCode err = existing.ChangeOutline(members, incoming, memo, memoMask))
            return err;
    }
    if constexpr (Kind::Traits.libraryPart) {
        if (GSErrCode err = UpdateParams(existing, incoming, existing.GetKindData().libraryPart,
                                         incoming.GetKindData().libraryPart, handler, memo, memoMask))
            return err;
    }
    return Commit(sent, existing, incoming, change, memo, memoMask);
}

// An update cannot move an opening to another wall. The wall is looked up by the Bim id sent, and
// its host GUID must equal the one the opening has now; a document that does not send the host
// passes unchecked.
GSErrCode ProjectImporter::CheckHostWall(const Bim::SentMembers& sent, const Bim::BimElementOpening& existing,
                                         const Bim::BimElementOpening& incoming) const {
    if (!sent.Has(Keys::HostId))
        return NoError;
    const GS::Guid& wallId = incoming.GetKindData().host.bimGuid;
    const Bim::BimElementWall* wall = index.Walls().GetPtr(wallId);
    if (wall == nullptr) {
        Log("Error: Missing existing wall with guid: {%s}", Text(wallId.ToUniString()).c_str());
        return APIERR_BADID;
    }
    // Compared by host GUID, which the index gives for the sent wall and the snapshot gives for
    // the opening: an opening in wall A sent with the id of wall B ends here.
    if (wall->GetApiGuid() != existing.GetKindData().host.apiGuid) {
        Log("Error: Host wall guids is different");
        return APIERR_BADID;
    }
    return NoError;
}
