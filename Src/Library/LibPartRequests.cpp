/*
 * Answers the batch UPDATE and the load requests by checking the JSON, fetching libraries and
 * handing the parsed parameters to the update or defaults code. A batch passes its items one by
 * one to UpdateItem, which appends the outcome to a shared message, and a failed item does not
 * stop the next. A load request stops at its first failure with one response. In both, the
 * download comes before the work on the library part.
 */
#include "Library/LibPartRequests.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonGdlParameter.hpp"
#include "Json/JsonReaders.hpp"
#include "Json/JsonEscape.hpp"
#include "Library/LibPartDefaults.hpp"
#include "Library/LibPartUpdate.hpp"
#include "Library/LibraryDownload.hpp"
#include "Core/StatusJson.hpp"
#include "Core/AddOnState.hpp"

#include "ACAPinc.h"
#include "Windows.h"

namespace {

const char* const MissingText = "----";
const char* const UpdateVerb = "UPDATE";
const char* const ObjectKey = "plainIntelligentObject";
const char* const JsonObjectError = "json object error";
const char* const DependenciesError = "object library dependencies download error";

// The object must be a JSON object or null, since looking up a key in other kinds throws. A
// missing member and one that is not a text both give the fallback.
std::string TextOr(const Json::Value& object, const char* key, const char* fallback) {
    const Json::Value& member = object[key];
    return member.isString() ? member.asString() : std::string(fallback);
}

// One item's outcome as its piece of the batch message; true when it succeeded.
bool UpdateItem(const Json::Value& item, std::string& message) {
    // An item of another kind has no members; asking it for one would throw and lose the batch.
    const Json::Value& archicadId = item.isObject() ? item["archicadId"] : Json::Value::nullSingleton();
    if (!archicadId.isString()) {
        message += " archicadId missing";
        return false;
    }
    // The id comes from the request and lands inside a hand-built JSON text, where a quote in it
    // would end the message early. The fixed texts need no escaping.
    message += " archicadId: " + EscapeJsonString(archicadId.asString());
    const Json::Value& verb = item["verb"];
    if (!verb.isString()) {
        message += " verb is missing";
        return false;
    }
    if (verb.asString() != UpdateVerb) {
        message += " verb is not UPDATE";
        return false;
    }
    const Json::Value& object = item[ObjectKey];
    if (!object.isObject()) {
        message += " plainIntelligentObject is invalid";
        return false;
    }
    // The library is loaded before the attribute list is read, so an item with an invalid list has
    // already had its library loaded.
    if (!DownloadAndLoadLibrary(TextOr(object, "url", MissingText).c_str())) {
        message += " library download error";
        return false;
    }
    GS::Array<JsonGdlParameter> parameters;
    if (!ReadBatchAttributeList(item["attributeList"], parameters)) {
        message += " attributeList is invalid";
        return false;
    }
    StatusCode status =
        UpdateLibPartElement(archicadId.asCString(), TextOr(object, "elementname", MissingText).c_str(),
                             TextOr(object, "subcategory", MissingText).c_str(), parameters);
    // UpdateLibPartElement returns one of these two failures or StatusOk, so whatever passes both
    // tests is a success. A new failure status there needs its own branch here.
    if (status == StatusLibPartError) {
        message += " library part error";
        return false;
    }
    if (status == StatusElementDatabaseError) {
        message += " element change failed";
        return false;
    }
    message += " element changed successfully";
    return true;
}

// Numbers and booleans give their JSON text; an array or object raises the
// JSON library's error, which the dispatcher's guard answers.
GS::UniString ElementName(const Json::Value& object) {
    // Without this test a missing key would read as null, whose text is empty, not the
    // placeholder. In contrast to TextOr, a numeric name such as 12 is used as "12".
    if (!object.isMember("elementname"))
        return GS::UniString(MissingText);
    return GS::UniString(object["elementname"].asString().c_str(), CC_UTF8);
}

} // namespace

// The message is begun as an error and dropped when no item failed, which includes an empty batch.
// With two items, the second lacking its verb, it ends up as "2 object(s) in array, 1 object
// archicadId: A element changed successfully, 2 object archicadId: B verb is missing". Items that
// succeeded stay changed.
void HandleBatchUpdate(const Json::Value& items, std::string& response) {
    std::string message =
        "{\"status\":\"ERR\",\"message\":\"" + std::to_string(items.size()) + " object(s) in array";
    size_t errors = 0;
    Json::ArrayIndex k = 0;
    for (const Json::Value& item : items) {
        message += ", " + std::to_string(++k) + " object";
        if (!UpdateItem(item, message))
            ++errors;
    }
    response = errors == 0 ? StatusJson(StatusOk) : message + "\"}";
}

void HandleLoadRequest(const Json::Value& request, std::string& response) {
    AddOnState& state = AddOnGlobals();
    ShowWindow(state.browserWindow, SW_MINIMIZE);
    HWND mainWindow = nullptr;
    ACAPI_Environment(APIEnv_GetMainWindowID, &mainWindow);
    SetForegroundWindow(mainWindow);
    VerboseReport(("Request type: " + request["verb"].asString()).c_str());

    const Json::Value& object = request[ObjectKey];
    if (!object.isObject()) {
        response = ErrorJson(JsonObjectError);
        return;
    }
    VerboseReportF("Requested library to load: %s", TextOr(object, "url", MissingText).c_str());

    bool builtin = false;
    // A flag that can't be read counts as false, so the request then needs a url.
    if (GetJsonBool(object, "builtin", builtin, false) != StatusOk)
        builtin = false;
    GS::UniString url;
    // The status is not looked at: an empty url is caught below, where it is needed.
    GetJsonString(object, "url", url, false);

    GS::Array<GS::UniString> urls;
    if (!builtin) {
        if (url.IsEmpty()) {
            response = StatusJson(StatusDownloadError);
            return;
        }
        urls.Push(url);
    }
    const Json::Value& dependencies = object["dependencies"];
    if (!dependencies.isNull()) {
        GS::Array<GS::UniString> dependencyUrls;
        if (GetJsonStringArray(object, "dependencies", dependencyUrls, false) != StatusOk) {
            response = ErrorJson(DependenciesError);
            return;
        }
        // Dependencies follow the part's own url in the list, and empty entries are dropped.
        for (const GS::UniString& dependency : dependencyUrls) {
            if (!dependency.IsEmpty())
                urls.Push(dependency);
        }
    }
    if (!builtin && !DownloadAndLoadLibraries(urls)) {
        response = StatusJson(StatusDownloadError);
        return;
    }

    GS::Array<JsonGdlParameter> parameters;
    // No response is set here, so ParseAttributeList has to fill it when it fails.
    if (ParseAttributeList(request, parameters, response) != StatusOk)
        return;
    GS::UniString subcategory;
    GetJsonString(object, "subcategory", subcategory, false);
    response = StatusJson(LoadLibPartDefaults(ElementName(object), subcategory, parameters));
}
