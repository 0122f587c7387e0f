#include "Stavnik/RequestDispatcher.hpp"
#include "Requests/LibPartRequestRows.hpp"
#include "Requests/PlatformRequests.hpp"
#include "Requests/ProjectRequestRows.hpp"
#include "Requests/ToolRequestRows.hpp"
#include "Core/CommandLog.hpp"
#include "Core/StatusJson.hpp"
#include "Library/LibraryDownload.hpp"

#include <cstring>

const char* const RequestArrivedLine = "A request to addon has arrived.";

namespace {

const char* const VerbMember = "verb";

// The verbs in the order they are compared; adding a verb is adding a row.
const VerbRow VerbTable[] = {
    {"GET-CAD-PLATFORM", GetCadPlatformRequest},
    {"GET-PROJECT-METADATA", GetProjectMetadataRequest},
    {"GET-ALL", GetAllRequest},
    {"GET-SELECTION", GetSelectionRequest},
    {"GET-SELECTED-COMPOSITES", GetSelectedCompositesRequest},
    {"GET-PROJECT", ProjectRequest<&BimCommand::Export, false>},
    {"LOAD-PROJECT", ProjectRequest<&BimCommand::Import, true>},
    {"UPDATE-PROJECT", ProjectRequest<&BimCommand::Update, true>},
    {"GET-META", ProjectRequest<&BimCommand::GetMeta, false>},
    {"SET-META", ProjectRequest<&BimCommand::SetMeta, true>},
    {"GET-SELECTED-SLAB", GetSelectedSlabRequest},
    {"REPLACE-SLAB", ReplaceSlabRequest},
    {"LOAD-COMPOSITE", CompositeRequest<CompositeTarget::ToolDefault, false>},
    {"MODIFY-COMPOSITES", CompositeRequest<CompositeTarget::ToolDefault, true>},
    {"UPDATE-SELECTED-COMPOSITE", CompositeRequest<CompositeTarget::Selection, false>},
    {"UPDATE-SELECTED-COMPOSITES", CompositeRequest<CompositeTarget::Selection, false>},
    {"UPDATE-SELECTED-AND-SIMILAR-COMPOSITES", CompositeRequest<CompositeTarget::SelectionAndSimilar, false>},
    {"LOAD", LoadRequest, false},
    {"LOAD-MODULES", LoadRequest, false},
};

// A JSON array is a batch of UPDATE items; no request type is reported for it.
const RequestOperation BatchUpdateOperation = BatchUpdateRequest;

void Run(const VerbRow& row, const RequestContext& context, std::string& response) {
    if (row.reportsType)
        VerboseReport((std::string("Request type: ") + row.verb).c_str());
    StatusCode status = row.operation(context, response);
    if (status != StatusOk)
        response = StatusJson(status);
}

void AnswerInvalidVerb(std::string& response) {
    VerboseReport("Error: request action is invalid.");
    response = ErrorJson("invalid verb in request");
}

void Dispatch(const Json::Value& root, const RequestContext& context, std::string& response) {
    if (root.isArray()) {
        StatusCode status = BatchUpdateOperation(context, response);
        if (status != StatusOk)
            response = StatusJson(status);
        return;
    }
    if (!root.isObject()) {
        VerboseReport("Error: unknown request format.");
        response = StatusJson(StatusRequestError);
        return;
    }
    const Json::Value* verb = root.find(VerbMember, VerbMember + std::strlen(VerbMember));
    if (verb == nullptr || !verb->isString()) {
        VerboseReport("Error: request action parameter is missing.");
        response = ErrorJson("request action parameter missing");
        return;
    }
    // Byte for byte, letter case included; a NUL inside the verb is part of it.
    const std::string verbText = verb->asString();
    for (const VerbRow& row : VerbTable) {
        if (verbText == row.verb) {
            Run(row, context, response);
            return;
        }
    }
    AnswerInvalidVerb(response);
}

} // namespace

std::vector<std::string> ServedVerbs() {
    std::vector<std::string> verbs;
    for (const VerbRow& row : VerbTable)
        verbs.push_back(row.verb);
    return verbs;
}

bool ParseJsonText(const char* begin, const char* end, Json::Value& root) {
    try {
        Json::Reader reader;
        if (reader.parse(begin, end, root, false))
            return true;
    } catch (const std::exception&) {
        // The reader throws on a nesting deeper than it holds.
    }
    root = Json::Value();
    return false;
}

// The range form reads the text where it lies; the string form would copy it first.
bool ParseJsonText(const std::string& text, Json::Value& root) {
    return ParseJsonText(text.data(), text.data() + text.size(), root);
}

void HandleRequest(const std::string& requestText, std::string& response,
                   const std::string& platformPluginName, const std::string& platformPluginVersion) {
    response.clear();
    try {
        Json::Value root;
        ParseJsonText(requestText, root);
        VerboseReport(RequestArrivedLine);
        RequestContext context = {root, platformPluginName, platformPluginVersion};
        DownloadDeadline deadline;
        Dispatch(root, context, response);
    } catch (...) {
        // What an operation changed before the exception stays; the browser
        // learns only that the request failed.
        response = StatusJson(StatusUnknownError);
    }
}
