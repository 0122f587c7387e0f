/*
 * Applies a JSON project request to the open project, as an import or an update. Both run through
 * ImportOrUpdate: the request is read into the document, Prepare gathers library parts and sets
 * the stories, and then Run changes elements inside one undoable command. The preparation steps
 * hand data on through members: collecting fills seenLibParts and the URL sets, downloading reads
 * the URLs, and the search turns seenLibParts into foundLibParts. An update also fills the index
 * with the project's elements before its passes start.
 */
#include "Bim/Project/ProjectImporter.hpp"
#include "Bim/Project/OperationGuard.hpp"
#include "Bim/Project/ProjectExporter.hpp"
#include "Bim/Values/BimStoryCommands.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Library/LibraryDownload.hpp"

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

const char* const ImportUndoName = "Quillane: Import project";
const char* const UpdateUndoName = "Quillane: Update project";

using LogLine::Text;

} // namespace

StatusCode ProjectImporter::Import(const Json::Value& request) {
    return ImportOrUpdate(ModeImport, request, ImportUndoName);
}

StatusCode ProjectImporter::Update(const Json::Value& request) {
    return ImportOrUpdate(ModeUpdate, request, UpdateUndoName);
}

StatusCode ProjectImporter::ImportOrUpdate(Mode requestMode, const Json::Value& request,
                                           const char* undoName) {
    mode = requestMode;
    if (StatusCode status = project.FromJson(request)) {
        Log("Error: Json in load.");
        return status;
    }
    // The step's own code is dropped here: a failed download and a failed story change both answer
    // StatusAttributeError.
    if (Prepare() != NoError)
        return StatusAttributeError;
    // An error returned from the step makes the host undo what it changed; preparations have
    // already happened by then and are not part of the undo step.
    GSErrCode err = ACAPI_CallUndoableCommand(undoName, [this]() { return ImportProjectStep(*this); });
    return err != NoError ? StatusElementDatabaseError : StatusOk;
}

// An exception would reach the host, which rolls the step back without a word
// of its cause: the cause is logged while the changes are still there, and the
// step fails as any other.
GSErrCode ImportProjectStep(ProjectImporter& importer) {
    try {
        return importer.Run();
    } catch (...) {
        try {
            ReportCurrentException();
        } catch (...) {
            // The log itself failed (memory); the step's failure still tells.
        }
        return APIERR_GENERAL;
    }
}

bool ProjectImporter::IsArchicadDocument() const {
    return project.GetInfo().GetPlatform() == Bim::PlatformArchicad;
}

// Library parts come first: a failed download then leaves the stories as they were.
GSErrCode ProjectImporter::Prepare() {
    // For documents of other platforms seenLibParts stays empty, so the two steps below run with
    // nothing to download or look up.
    if (IsArchicadDocument()) {
        if (GSErrCode err = CollectLibPartUrls())
            return err;
    }
    if (GSErrCode err = DownloadLibParts())
        return err;
    if (GSErrCode err = FindLibParts())
        return err;
    return ApplyLevels();
}

GSErrCode ProjectImporter::ApplyLevels() {
    return Bim::ApplyLevels(project.GetLevels());
}

GSErrCode ProjectImporter::Run() {
    // An import goes straight to creation: the groups to modify and delete are not applied.
    if (mode == ModeUpdate) {
        {
            // The braces end the exporter and both id tables before the passes run; only what
            // TakeElements hands over lives on, in the index.
            const ProjectExporter::BimIdTable whole = ComparedWhole();
            // The project's other elements are read as the whole model is,
            // but no pass would look them up: they are not kept.
            const ProjectExporter::BimIdTable named = NamedIds();
            ProjectExporter exporter;
            exporter.ReadWholeOnly(whole);
            exporter.KeepOnly(named);
            if (GSErrCode err = exporter.CollectAllElements())
                return err;
            index.Fill(exporter.TakeElements());
        }
        // Creation comes last because an element to modify that the project lacks is created too.
        // The results of these two passes are not looked at, so they do not end the step.
        UpdateElements();
        DeleteElements();
    }
    return CreateElements();
}

ProjectExporter::BimIdTable ProjectImporter::NamedIds() const {
    ProjectExporter::BimIdTable ids;
    auto add = [&ids](const auto& array, const char*) {
        for (const auto& element : array) {
            ids.Add(element.GetBimId(), true);
            // Only openings have a host, so the branch must be discarded at compile time for the
            // other kinds. It keeps a wall that the request names only through its opening.
            if constexpr (std::is_same_v<std::decay_t<decltype(element)>, Bim::BimElementOpening>)
                ids.Add(element.GetKindData().host.bimGuid, true);
        }
    };
    project.GetToModify().ForEachKind(add);
    project.GetToDelete().ForEachKind(add);
    project.GetToCreate().ForEachKind(add);
    return ids;
}

void ProjectImporter::CollectFrom(const Bim::BimLibraryPart& part, const Bim::BimElement& element) {
    const API_Guid id = GSGuid2APIGuid(part.archicadId);
    // Add answers false for a part already seen: ten openings sharing one part queue its URLs, or
    // log their absence, once.
    if (!seenLibParts.Add(id))
        return;
    // A part without a URL stays in seenLibParts, so FindLibParts still searches for it.
    if (CollectUrls(part) != NoError)
        Log("Error: CollectUrls failed: '%s'", Text(element.GetBimId().ToUniString()).c_str());
}

// A part named by an element to modify is looked up too: one that the project
// lacks is created and needs it. Its URLs count only when it sends some, as the
// export writes none; a later element may still bring them.
void ProjectImporter::CollectFromModified(const Bim::BimLibraryPart& part,
                                          std::unordered_set<API_Guid>& withoutUrls) {
    if (part.archicadId.IsNull())
        return;
    const API_Guid id = GSGuid2APIGuid(part.archicadId);
    // Say three elements name one part and only the second and third send a URL. The first puts it
    // in withoutUrls, the second passes this test through that set and takes it out again, and the
    // third returns here. A part already named by an element to create returns here as well.
    if (!seenLibParts.Add(id) && withoutUrls.count(id) == 0)
        return;
    if (part.downloadUrl.IsEmpty()) {
        withoutUrls.insert(id);
        return;
    }
    withoutUrls.erase(id);
    CollectUrls(part);
}

GSErrCode ProjectImporter::CollectLibPartUrls() {
    const Bim::BimProject& document = project;
    const Bim::BimElements& toCreate = document.GetToCreate();
    // Elements to create go first and settle their parts: a modified element naming the same part
    // later adds nothing.
    for (const Bim::BimElementOpening& opening : toCreate.openings)
        CollectFrom(opening.GetKindData().libraryPart, opening);
    for (const Bim::BimElementObject& object : toCreate.objects)
        CollectFrom(object.GetKindData().libraryPart, object);
    std::unordered_set<API_Guid> withoutUrls;
    const Bim::BimElements& toModify = document.GetToModify();
    for (const Bim::BimElementOpening& opening : toModify.openings)
        CollectFromModified(opening.GetKindData().libraryPart, withoutUrls);
    for (const Bim::BimElementObject& object : toModify.objects)
        CollectFromModified(object.GetKindData().libraryPart, withoutUrls);
    return NoError;
}

GSErrCode ProjectImporter::CollectUrls(const Bim::BimLibraryPart& part) {
    // Without a main URL the dependencies are not queued either.
    if (part.downloadUrl.IsEmpty()) {
        Log("Warning: DownloadUrl is empty: '%s'", Text(part.name).c_str());
        return APIERR_BADNAME;
    }
    downloadUrls.Add(part.downloadUrl);
    for (const GS::UniString& dependency : part.downloadDependencies) {
        if (!dependency.IsEmpty())
            dependencyUrls.Add(dependency);
    }
    return NoError;
}

// Main parts are listed before their dependencies. The list may be empty; the call is made all the
// same.
GSErrCode ProjectImporter::DownloadLibParts() {
    GS::Array<GS::UniString> urls;
    for (const GS::UniString& url : downloadUrls)
        urls.Push(url);
    for (const GS::UniString& url : dependencyUrls)
        urls.Push(url);
    return DownloadAndLoadLibraries(urls) ? NoError : APIERR_GENERAL;
}

GSErrCode ProjectImporter::FindLibParts() {
    for (const API_Guid& id : seenLibParts) {
        const std::string idText = Text(APIGuidToString(id));
        API_LibPart part;
        // Leaves ownUnID as the only field set for the search, and location null, so that the
        // delete below is harmless when the search sets none.
        std::memset(&part, 0, sizeof(part));
        std::snprintf(part.ownUnID, sizeof(part.ownUnID), "{%s}-{00000000-0000-0000-0000-000000000000}",
                      idText.c_str());
        GSErrCode err = ACAPI_LibPart_Search(&part, false, false);
        // The host allocates location and the caller frees it. This is done before the error test,
        // so that a failed search leaks nothing, and the pointer is cleared so that the record
        // stored below does not carry a dangling one.
        delete part.location;
        part.location = nullptr;
        if (err != NoError) {
            // A part that is not found does not fail the preparation; it is just missing from
            // foundLibParts.
            Log("Warning: ACAPI_LibPart_Search: '%s' #%s", idText.c_str(), ApiErrorName(err));
            continue;
        }
        if (part.index > 0)
            foundLibParts.Put(id, part);
    }
    return NoError;
}

template <class Kind>
const Kind* ProjectImporter::FindExisting(const ElementIndex::Table<Kind>& table, const GS::Guid& id) const {
    // Tested before the table, so a deleted element is not found even if the index still holds it.
    if (deletedIds.count(id) != 0)
        return nullptr;
    return table.GetPtr(id);
}

// The template's body is in this source file, so other source files can link only to the kinds
// instantiated here. A new element kind needs its own line.
template const Bim::BimElement* ProjectImporter::FindExisting(const ElementIndex::Table<Bim::BimElement>&,
                                                              const GS::Guid&) const;
template const Bim::BimElementWall*
ProjectImporter::FindExisting(const ElementIndex::Table<Bim::BimElementWall>&, const GS::Guid&) const;
template const Bim::BimElementSlab*
ProjectImporter::FindExisting(const ElementIndex::Table<Bim::BimElementSlab>&, const GS::Guid&) const;
template const Bim::BimElementRoof*
ProjectImporter::FindExisting(const ElementIndex::Table<Bim::BimElementRoof>&, const GS::Guid&) const;
template const Bim::BimElementOpening*
ProjectImporter::FindExisting(const ElementIndex::Table<Bim::BimElementOpening>&, const GS::Guid&) const;
template const Bim::BimElementObject*
ProjectImporter::FindExisting(const ElementIndex::Table<Bim::BimElementObject>&, const GS::Guid&) const;
