/*
 * Carries out one command on the project in the host. Each operation sets its name, and its log
 * choice where it differs, then goes through Run, which frames the step, turns a response into
 * text and may show the log. Export and the two meta steps read elements through a
 * ProjectExporter, while import and update hand the request to a ProjectImporter. Constructor and
 * destructor bracket the command, clearing the log at both ends and passing the suspend-groups
 * state from one to the other.
 */
#include "Bim/Project/BimCommand.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Project/BimProjectInfo.hpp"
#include "Bim/Project/OperationGuard.hpp"
#include "Bim/Project/ProjectExporter.hpp"
#include "Bim/Project/ProjectImporter.hpp"
#include "Bim/Project/ProjectKeys.hpp"
#include "Bim/Properties/MetaInfoProperties.hpp"
#include "Core/CommandLog.hpp"
#include "Core/HostUtilities.hpp"
#include "Json/JsonReaders.hpp"

namespace {

// The first element that carries a Bim id: one read from the host before one
// stamped just now.
const Bim::BimElement* AnsweredElement(const Bim::BimElements& elements) {
    // Both pointers refer into the caller's elements, so the result is usable only while that
    // collection lives unchanged.
    const Bim::BimElement* read = nullptr;
    const Bim::BimElement* stamped = nullptr;
    elements.ForEachKind([&read, &stamped](const auto& array, const char*) {
        for (const auto& element : array) {
            if (element.GetBimId().IsNull())
                continue;
            if (read == nullptr && element.GetGuidState() == Bim::GuidRead)
                read = &element;
            if (stamped == nullptr && element.GetGuidState() == Bim::GuidWritten)
                stamped = &element;
        }
    });
    // For A stamped, then B and C read, stamped is A and read is B, so B is answered. Null means
    // that no element has an id.
    return read != nullptr ? read : stamped;
}

} // namespace

BimCommand::BimCommand() : request(Json::Value::nullSingleton()) {
    ClearLog();
    EnsureSuspendGroups(suspendGroupsWasOn);
}

BimCommand::BimCommand(const Json::Value& request) : request(request) {
    ClearLog();
    EnsureSuspendGroups(suspendGroupsWasOn);
}

BimCommand::~BimCommand() {
    ClearLog();
    RestoreSuspendGroups(suspendGroupsWasOn);
}

StatusCode BimCommand::Export() {
    name = "Export";
    return Run(OperationExport);
}

StatusCode BimCommand::Import() {
    name = "Import";
    return Run(OperationImport);
}

StatusCode BimCommand::Update() {
    name = "Update";
    return Run(OperationUpdate);
}

StatusCode BimCommand::GetMeta() {
    name = "GetMeta";
    showLogWindow = false;
    return Run(OperationGetMeta);
}

StatusCode BimCommand::SetMeta() {
    name = "SetMeta";
    showLogWindow = false;
    return Run(OperationSetMeta);
}

StatusCode BimCommand::Run(Operation operation) {
    StatusCode status = RunFramedOperation(name, [this, operation]() -> StatusCode {
        StatusCode stepStatus = RunStep(operation);
        // The step's status is not consulted: whatever response holds is written, and a null one
        // leaves responseText as it was.
        if (!response.isNull())
            responseText = Json::FastWriter().write(response);
        return stepStatus;
    });
    // Reached after a failed step too, so its report lines can still be shown before the
    // destructor clears the log.
    if (showLogWindow)
        ShowCommandLog(name);
    return status;
}

StatusCode BimCommand::RunStep(Operation operation) {
    switch (operation) {
    case OperationExport:
        return ExportProject();
    case OperationImport:
        return ImportProject();
    case OperationUpdate:
        return UpdateProject();
    case OperationGetMeta:
        return GetSelectionMetaInfo();
    case OperationSetMeta:
        return SetSelectionMetaInfo();
    }
    // Only a value outside the listed cases gets here. Without a default label, compilers can warn
    // of an enumerator that has no case.
    return StatusRequestError;
}

StatusCode BimCommand::ExportProject() {
    ProjectExporter exporter;
    exporter.SetSetGuids();
    exporter.SetCollectAttributes();
    exporter.SetCollectLibraryParts();
    if (exporter.SetBimGuids() != NoError)
        return StatusElementListError;
    return exporter.ToJson(response);
}

StatusCode BimCommand::ImportProject() {
    ProjectImporter importer;
    return importer.Import(request);
}

StatusCode BimCommand::UpdateProject() {
    ProjectImporter importer;
    return importer.Update(request);
}

StatusCode BimCommand::GetSelectionMetaInfo() {
    ProjectExporter exporter;
    exporter.SetSetGuids();
    if (exporter.ReadSelectedElement() != NoError)
        return StatusElementListError;
    const Bim::BimElement* element = AnsweredElement(exporter.GetElements());
    if (element == nullptr) {
        ShowReport("Selected Element is not valid");
        return StatusElementListError;
    }
    // The object is made only once an element is found, so the failures above put nothing in
    // response.
    response = Json::Value(Json::objectValue);
    // Json::Value copies the characters, so the temporary text may end with this statement.
    response[Bim::ElementKeys::BimId] = element->GetBimId().ToUniString().ToCStr(CC_UTF8).Str();
    // As read from its properties, whatever the age of its id: an element
    // stamped just now may have had meta information all along.
    response[Bim::ElementKeys::MetaInfo] = Bim::MetaInfoToJson(element->GetMetaInfos());
    response[ProjectKeys::Verb] = "GET-META";
    Bim::BimProjectInfo info;
    info.SetDefaults();
    info.ToJson(response);
    return StatusOk;
}

StatusCode BimCommand::SetSelectionMetaInfo() {
    ProjectExporter exporter;
    exporter.SetSetGuids();
    // Only ids and meta information are written: no element is kept whole, nor
    // the meta information it held, most of what a large selection's models take.
    const ProjectExporter::BimIdTable none;
    // Both limits are set before the read below, which is where the elements are loaded.
    exporter.ReadWholeOnly(none);
    exporter.KeepNoMetaInfo();
    if (exporter.ReadSelectedElements() != NoError)
        return StatusElementListError;

    GS::Array<Bim::BimMetaInfo> infos;
    // Read without adding the member; a command built without a request reads as none.
    const Json::Value& document = request;
    // The list may be the whole request or a member of an object. The isObject test is needed
    // because looking up a key in an array throws. A missing member gives null, which passes the
    // check below and counts as an empty list.
    const Json::Value& items = document.isObject() ? document[Bim::ElementKeys::MetaInfo] : document;
    if (!items.isNull() && !items.isArray())
        return ReportMalformedArray(Bim::ElementKeys::MetaInfo);
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        Bim::BimMetaInfo info;
        // The whole list is parsed before the first write: if the third entry is malformed, no
        // element receives the first two.
        if (StatusCode status = info.FromJson(items[i]))
            return status;
        infos.Push(info);
    }

    // Every selected element with a Bim id is written, one stamped just now
    // included; a failing element does not keep the others from theirs.
    StatusCode status = StatusOk;
    exporter.GetElements().ForEachKind([&](const auto& array, const char*) {
        for (const auto& element : array) {
            if (element.GetBimId().IsNull())
                continue;
            if (Bim::ReplaceMetaInfoProperties(element.GetApiGuid(), infos) != NoError) {
                ShowReportF("Error: Meta information not written to element: '%s'",
                            element.GetBimId().ToUniString().ToCStr(CC_UTF8).Get());
                // Kept through later successes: with one failure among five elements, four are
                // written and the command still returns this status.
                status = StatusElementDatabaseError;
            }
        }
    });
    return status;
}
