// LOAD-PROJECT and UPDATE-PROJECT: a project document of the web platform
// applied to the open project. The preparations (library parts, stories) run
// before the one undoable command in which elements are updated, deleted and
// created.
#ifndef PROJECTIMPORTER_HPP
#define PROJECTIMPORTER_HPP

#include "Bim/Project/BimProject.hpp"
#include "Bim/Project/ElementIndex.hpp"
#include "Bim/Project/ProjectExporter.hpp"
#include "Core/StatusCode.hpp"

#include "ACAPinc.h"
#include "HashSet.hpp"
#include "HashTable.hpp"
#include "UniString.hpp"

#include <json/json.h>

class MemoHolder;

#include <unordered_map>
#include <unordered_set>
#include <vector>

class ProjectImporter {
public:
    enum Mode : UInt32 { ModeNone = 0, ModeImport = 1, ModeUpdate = 2 };

    ProjectImporter() = default;
    // With other attribute sections than the registered ones.
    explicit ProjectImporter(const AttributeSectionSet& sections) : project(sections) {}
    ProjectImporter(const ProjectImporter&) = delete;
    ProjectImporter& operator=(const ProjectImporter&) = delete;

    StatusCode Import(const Json::Value& request);
    StatusCode Update(const Json::Value& request);

    // The body of the undoable command.
    GSErrCode Run();

    // Library parts of the document's openings and objects.
    GSErrCode CollectLibPartUrls();
    GSErrCode CollectUrls(const Bim::BimLibraryPart& part);
    GSErrCode DownloadLibParts();
    GSErrCode FindLibParts();
    GSErrCode ApplyLevels();

    // The element passes: each reports every element in the command log. The
    // creation fails, before any element is created, when the Bim ids the
    // project holds cannot be read.
    GSErrCode CreateElements();
    GSErrCode UpdateElements();
    GSErrCode DeleteElements();
    // The Bim ids of the elements to modify whose comparison reads more of the
    // current element than what binds it: the outline or parameters they send.
    ProjectExporter::BimIdTable ComparedWhole() const;
    // The Bim ids that the passes look up in the project: those of the elements
    // to modify, delete and create, and the walls their openings name.
    ProjectExporter::BimIdTable NamedIds() const;

    const Bim::BimProject& GetProject() const { return project; }
    const ElementIndex& GetIndex() const { return index; }

private:
    StatusCode ImportOrUpdate(Mode requestMode, const Json::Value& request, const char* undoName);
    GSErrCode Prepare();
    void CollectFrom(const Bim::BimLibraryPart& part, const Bim::BimElement& element);
    // withoutUrls: the parts that elements to modify have named so far without URLs.
    void CollectFromModified(const Bim::BimLibraryPart& part, std::unordered_set<API_Guid>& withoutUrls);
    bool IsArchicadDocument() const;

    // Whether a Bim id may be given to a new element: not yet created by this
    // request, nor held by an element of the project.
    bool ClaimNewBimId(const Bim::BimElement& element, const char* kindName);
    bool HeldByProject(const GS::Guid& id) const { return heldIds.count(id) != 0; }
    GSErrCode ReadHeldIds();
    template <class Kind> GSErrCode CreateOne(Kind& element);
    // A kind's creation, written once; a memo only for the kinds that hand one over.
    template <class Kind> GSErrCode CreateNew(Kind& element);
    template <class Kind> GSErrCode CreateWithMemo(Kind& element, Bim::NewPart& part, MemoHolder* memo);
    // The named steps of the kinds' creation: an opening finds its wall, a new
    // wall is indexed at once (its openings find it even when a follow-up fails).
    GSErrCode PlaceInWall(Bim::BimElementOpening& opening) const;
    template <class Kind> GSErrCode PlaceInWall(Kind&) const { return NoError; }
    GSErrCode AfterCreated(Bim::BimElementWall& wall, API_Element& record);
    template <class Kind> GSErrCode AfterCreated(Kind&, API_Element&) { return NoError; }
    // The element after its creation: bound to its Bim id, then its meta information.
    GSErrCode BindCreated(Bim::BimElement& element, const API_Elem_Head& head);
    GSErrCode FindCreationPart(const Bim::BimLibraryPart& part, API_LibPart& found) const;

    template <class Kind>
    void UpdateKind(const GS::Array<Kind>& incoming, const ElementIndex::Table<Kind>& table,
                    GS::Array<Kind>& toCreate);
    // A kind's update, written once.
    template <class Kind> GSErrCode UpdateOne(const Kind& existing, const Kind& incoming);
    // An opening stays in its wall: a sent host wall must be the one it has.
    GSErrCode CheckHostWall(const Bim::SentMembers& sent, const Bim::BimElementOpening& existing,
                            const Bim::BimElementOpening& incoming) const;
    template <class Kind> GSErrCode CheckHostWall(const Bim::SentMembers&, const Kind&, const Kind&) const {
        return NoError;
    }

    template <class Kind>
    void DeleteKind(const GS::Array<Kind>& elements, const ElementIndex::Table<Kind>& table,
                    UInt32 kindPosition);
    // The existing element of the id, unless this request deleted it.
    template <class Kind>
    const Kind* FindExisting(const ElementIndex::Table<Kind>& table, const GS::Guid& id) const;
    void ForgetDeleted(const Bim::BimElement& element);
    // The host element GUID of a wall that an opening of this request may be placed in.
    const API_Guid* FindHostWall(const GS::Guid& wallId, bool& found) const;

    Bim::BimProject project;
    UInt32 mode = ModeNone;
    ElementIndex index;
    GS::HashSet<GS::UniString> downloadUrls;
    GS::HashSet<GS::UniString> dependencyUrls;
    GS::HashSet<API_Guid> seenLibParts;
    GS::HashTable<API_Guid, API_LibPart> foundLibParts;

    // Bim ids given to elements created by this request, and the walls among them.
    std::unordered_set<GS::Guid> createdIds;
    std::unordered_map<GS::Guid, API_Guid> createdWalls;
    // Bim ids the project's elements held before the first creation.
    std::unordered_set<GS::Guid> heldIds;
    // Bim ids of the elements to modify taken so far; a second entry of one is not applied.
    std::unordered_set<GS::Guid> modifiedIds;
    // Bim ids whose elements this request deleted; a deleted wall's openings with it.
    std::unordered_set<GS::Guid> deletedIds;
    // Host wall GUID -> Bim ids of the indexed openings it holds; built at the first wall deleted.
    std::unordered_map<API_Guid, std::vector<GS::Guid>> openingsByWall;
    bool openingsByWallBuilt = false;
};

GSErrCode ImportProjectStep(ProjectImporter& importer);
GSErrCode DeleteApiElement(const API_Guid& guid);

#endif
