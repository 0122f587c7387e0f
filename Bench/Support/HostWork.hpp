// The host calls that reading and writing the model must make, made straight
// from a loop for the fair floors: what any add-on pays the host for the same
// elements, beside what jsoncpp costs it.
#ifndef HOSTWORK_HPP
#define HOSTWORK_HPP

#include "Core/GdlParamMemo.hpp"
#include "Core/MemoHolder.hpp"

#include "ACAPinc.h"
#include "BM.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace BenchSupport {

// The selection's items in selection order, read as the host gives them.
inline std::vector<API_Neig> ReadSelectionItems() {
    std::vector<API_Neig> items;
    API_SelectionInfo info = {};
#if AC_VERSION >= 23
    GS::Array<API_Neig> neigs;
    if (ACAPI_Selection_Get(&info, &neigs, true, true, API_InsidePartially) == NoError) {
        for (const API_Neig& neig : neigs)
            items.push_back(neig);
    }
#else
    API_Neig** neigs = nullptr;
    if (ACAPI_Selection_Get(&info, &neigs, true, true, API_InsidePartially) == NoError && neigs != nullptr) {
        const Int32 count = BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(neigs)) /
                            static_cast<Int32>(sizeof(API_Neig));
        items.assign(*neigs, *neigs + count);
    }
    BMKillHandle(reinterpret_cast<GSHandle*>(&neigs));
#endif
    BMKillHandle(reinterpret_cast<GSHandle*>(&info.marquee.coords));
    return items;
}

// The selected elements' GUIDs in selection order.
inline std::vector<API_Guid> ReadSelection() {
    std::vector<API_Guid> guids;
    for (const API_Neig& item : ReadSelectionItems())
        guids.push_back(item.guid);
    return guids;
}

// The element's stored user data (the Bim id), read and given back.
inline void ReadUserData(const API_Elem_Head& head) {
    API_Elem_Head asked = head;
    API_ElementUserData data = {};
    ACAPI_Element_GetUserData(&asked, &data);
    BMKillHandle(&data.dataHdl);
}

// The add-on's property group as the add-on keeps it between requests: found
// once by its kind (the project has no other custom group), or none yet.
inline API_PropertyGroup KnownGroup() {
    API_PropertyGroup known;
    GS::Array<API_PropertyGroup> groups;
    ACAPI_Property_GetPropertyGroups(groups);
    for (const API_PropertyGroup& group : groups) {
        if (group.groupType == API_PropertyCustomGroupType)
            known = group;
    }
    return known;
}

// The group asked of the host by its GUID, as each property read and write
// must; one the host doesn't know is looked for among all groups.
inline API_PropertyGroup AskGroup(const API_PropertyGroup& known) {
    API_PropertyGroup asked = known;
    if (ACAPI_Property_GetPropertyGroup(asked) == APIERR_BADID) {
        asked = known;
        GS::Array<API_PropertyGroup> groups;
        ACAPI_Property_GetPropertyGroups(groups);
        for (const API_PropertyGroup& group : groups) {
            if (group.groupType == API_PropertyCustomGroupType)
                asked = group;
        }
    }
    return asked;
}

// The element's properties of the group: its definitions of the group, then their values.
inline GS::Array<API_Property> GroupProperties(const API_Guid& element, const API_PropertyGroup& known) {
    const API_PropertyGroup group = AskGroup(known);
    GS::Array<API_Property> properties;
    if (group.guid == APINULLGuid)
        return properties;
    GS::Array<API_PropertyDefinition> definitions;
    ACAPI_Element_GetPropertyDefinitions(element, API_PropertyDefinitionFilter_All, definitions);
    GS::Array<API_PropertyDefinition> kept;
    for (const API_PropertyDefinition& definition : definitions) {
        if (definition.definitionType == API_PropertyCustomDefinitionType &&
            definition.groupGuid == group.guid)
            kept.Push(definition);
    }
    if (!kept.IsEmpty())
        ACAPI_Element_GetProperties(element, kept, properties);
    return properties;
}

// The parent part of each library part, searched once per part in one operation.
using ParentSearches = std::map<Int32, bool>;

// An element as the exporter must read it: its record, its stored Bim id and
// meta information, and what its kind keeps beside the record (a wall's
// openings, a slab's or roof's outline, a placed part's library part, its
// parent and its parameters). Its user data is asked whether it is there,
// then read (two calls), or read at once where one answer is enough.
enum class UserDataReads { AskThenRead, ReadOnly };

inline API_Element ReadElement(const API_Guid& guid, const API_PropertyGroup& group, ParentSearches& parents,
                               UserDataReads reads = UserDataReads::AskThenRead) {
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    ACAPI_Element_Get(&element);
    ReadUserData(element.header);
    if (reads == UserDataReads::AskThenRead)
        ReadUserData(element.header);
    GroupProperties(guid, group);
    Int32 libInd = 0;
    switch (element.header.typeID) {
    case API_WallID: {
        MemoHolder memo;
        ACAPI_Element_GetMemo(guid, &memo.Get(), APIMemoMask_WallWindows | APIMemoMask_WallDoors);
        return element;
    }
    case API_SlabID:
    case API_RoofID: {
        MemoHolder memo;
        ACAPI_Element_GetMemo(guid, &memo.Get(), APIMemoMask_Polygon);
        return element;
    }
    case API_WindowID:
    case API_DoorID:
        libInd = element.window.openingBase.libInd;
        break;
    case API_ObjectID:
    case API_LampID:
        libInd = element.object.libInd;
        break;
    default:
        return element;
    }
    API_LibPart part;
    std::memset(&part, 0, sizeof(part));
    part.index = libInd;
    ACAPI_LibPart_Get(&part);
    MemoHolder memo;
    ACAPI_Element_GetMemo(guid, &memo.Get(), GdlParamsMemoMask);
    if (!parents[libInd]) {
        // The parent is searched by its main GUID with the null revision.
        const std::string head(part.parentUnID, strnlen(part.parentUnID, 38));
        const std::string key = "{" + GS::Guid(head.c_str()).ToUniString().ToCStr(CC_Default).Str() +
                                "}-{00000000-0000-0000-0000-000000000000}";
        API_LibPart parent;
        std::memset(&parent, 0, sizeof(parent));
        std::memcpy(parent.ownUnID, key.c_str(), std::min(key.size(), sizeof(parent.ownUnID) - 1));
        ACAPI_LibPart_Search(&parent, false, false);
        delete parent.location;
        parents[libInd] = true;
    }
    delete part.location;
    return element;
}

// Every supported element of the project read as the exporter must read it:
// each kind's element list in the exporter's order, each element of it.
inline size_t ReadWholeModel(const API_PropertyGroup& group,
                             UserDataReads reads = UserDataReads::AskThenRead) {
    ParentSearches parents;
    size_t read = 0;
    for (API_ElemTypeID type :
         {API_WallID, API_SlabID, API_RoofID, API_WindowID, API_DoorID, API_ObjectID, API_LampID}) {
        GS::Array<API_Guid> guids;
        ACAPI_Element_GetElemList(type, &guids, APIFilt_IsInStructureDisplay, APIVarId_Generic, APINULLGuid);
        for (const API_Guid& guid : guids)
            ReadElement(guid, group, parents, reads);
        read += guids.GetSize();
    }
    return read;
}

} // namespace BenchSupport

#endif
