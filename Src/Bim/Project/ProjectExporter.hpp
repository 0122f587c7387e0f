// Reads the open project's building model into Bim elements: for the
// project document, for the selection's meta information, and as the current
// model of an update.
#ifndef PROJECTEXPORTER_HPP
#define PROJECTEXPORTER_HPP

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Elements/BimElements.hpp"
#include "Bim/Elements/HostReadDepth.hpp"
#include "Bim/Elements/LibPartLookupCache.hpp"
#include "Bim/Values/BimStory.hpp"
#include "Core/StatusCode.hpp"

#include "ACAPinc.h"
#include "HashSet.hpp"
#include "HashTable.hpp"
#include "Location.hpp"

#include <json/json.h>

#include <unordered_map>
#include <utility>

class ProjectExporter {
public:
    // Bim ids looked up for every element read; flat, as a whole project's may be in one.
    using BimIdTable = GS::HashTable<GS::Guid, bool>;

    ProjectExporter() = default;
    ProjectExporter(const ProjectExporter&) = delete;
    ProjectExporter& operator=(const ProjectExporter&) = delete;

    // Options are switched on once, right after construction.
    void SetSetGuids() { setGuids = true; }
    void SetCollectAttributes() { collectAttributes = true; }
    void SetCollectLibraryParts() { collectLibraryParts = true; }
    // Only the elements of these Bim ids are read whole, the others to what
    // binds them (the same host reads); the set outlives the reads.
    void ReadWholeOnly(const BimIdTable& bimIds) { wholeIds = &bimIds; }
    // Only the elements of these Bim ids are kept; the others are read all the
    // same (their host calls, lines and failures) and let go. The set outlives the reads.
    void KeepOnly(const BimIdTable& bimIds) { keptIds = &bimIds; }
    // The elements kept hold no meta information: it is read all the same (its
    // host calls and failures), for callers that only write it.
    void KeepNoMetaInfo() { keepMetaInfo = false; }

    // The preparation of the project document: stories, elements with their
    // Bim ids (one undo step), library part files.
    GSErrCode SetBimGuids();
    GSErrCode CollectAllElements();
    GSErrCode ReadSelectedElement();
    GSErrCode ReadSelectedElements();

    StatusCode ToJson(Json::Value& response);

    const Bim::BimElements& GetElements() const { return elements; }
    // The elements read, handed over: the exporter holds none after.
    Bim::BimElements TakeElements() { return std::move(elements); }
    const GS::Array<Bim::BimStory>& GetStories() const { return stories; }

private:
    GSErrCode CollectList(API_ElemTypeID typeId);
    // Calls visit(set) with the array of the host type's kind; false for a type of no kind.
    template <class Visit> bool VisitSetOf(API_ElemTypeID typeId, Visit&& visit);
    void MakeRoom(API_ElemTypeID typeId, USize count);
    GSErrCode ReadElementByType(const API_Guid& guid, API_ElemTypeID typeId);
    GSErrCode ReadHostElement(const API_Guid& guid, API_Element& element);
    // One read for every kind: the element, whether the document can carry it,
    // its Bim id, the attributes and library part files it uses.
    template <class Kind>
    GSErrCode ReadKind(const API_Guid& guid, API_ElemTypeID typeId, GS::Array<Kind>& set);
    // While the whole project is read: a slab or roof without outline points,
    // and an opening whose wall is not exported, are left out with a warning.
    template <class Kind> bool LeftOutForShape(const Kind& element, const API_Guid& guid) const;
    bool LeftOutForShape(const Bim::BimElementOpening& opening, const API_Guid& guid) const;
    // Where the first position of a wall's and an opening's host GUID is kept.
    template <class Kind> std::unordered_map<API_Guid, USize>* PositionsOf(const Kind&) { return nullptr; }
    std::unordered_map<API_Guid, USize>* PositionsOf(const Bim::BimElementWall&) { return &wallPositions; }
    std::unordered_map<API_Guid, USize>* PositionsOf(const Bim::BimElementOpening&) {
        return &openingPositions;
    }
    // A failed read of the element's Bim id or meta information fails it; then
    // its Bim id when stamping is on, a second host element under one id
    // getting a fresh one.
    GSErrCode AcceptElement(Bim::BimElement& element);
    // While the whole project is read: an element whose type the host names
    // with no word of the document is left out, with a warning.
    bool LeftOutForTypeName(const Bim::BimElement& element);
    Bim::HostReadDepth DepthOf(const Bim::BimElement& element) const;
    const char* TypeNameOf(const Bim::BimElement& element) const;
    template <class Kind> void CollectAttributes(const Kind& element);
    void CollectGdlParamAttributes(const Bim::BimGdlParam& param);
    void ReferToEmptyFills(Bim::BimLibraryPart& part) const;
    void CheckApiGuidPairs();
    GSErrCode CopyLibraryPartFiles();

    bool setGuids = false;
    bool collectAttributes = false;
    GS::Array<Bim::BimStory> stories;
    Bim::BimElements elements;
    bool collectLibraryParts = false;
    GS::HashSet<IO::Location> libraryPartFiles;
    AttributeHandler attributeHandler;

    // While the whole project is read for its document: elements that the
    // document cannot carry are left out.
    bool exportingAll = false;
    // Host GUID -> position of the first exported wall and opening with it.
    std::unordered_map<API_Guid, USize> wallPositions;
    std::unordered_map<API_Guid, USize> openingPositions;
    // Flat: a whole project's ids are kept without a node each.
    GS::HashTable<GS::Guid, bool> stampedIds;
    const BimIdTable* wholeIds = nullptr;
    const BimIdTable* keptIds = nullptr;
    bool keepMetaInfo = true;
    // The host's names of element types that it answered, by type id.
    struct TypeName {
        std::string text; // UTF-8
        bool taken = false;
    };
    std::unordered_map<Int32, TypeName> typeNames;
    Bim::LibPartLookupCache libPartCache;
};

bool IsSupportedElemKind(API_ElemTypeID typeId);
// Unlocks the layers (all but the first) whose flag 0x0002 is set.
GSErrCode ClearLayerFlag2();
bool FindWallApiGuidPair(Bim::BimApiGuid& pair, const GS::Array<Bim::BimElementWall>& walls,
                         const std::unordered_map<API_Guid, USize>& positions);
bool FindOpeningApiGuidPair(Bim::BimApiGuid& pair, const GS::Array<Bim::BimElementOpening>& openings,
                            const std::unordered_map<API_Guid, USize>& positions);

#endif
