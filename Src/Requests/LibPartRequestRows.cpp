/*
 * Fits the library-part verbs to the dispatcher's common signature: each function takes what it
 * needs from the request and passes it on with the response text.
 */
#include "Requests/LibPartRequestRows.hpp"
#include "Library/LibPartListing.hpp"
#include "Library/LibPartRequests.hpp"

StatusCode GetAllRequest(const RequestContext& context, std::string& response) {
    // Read where they lie: a large filter list is not copied.
    const Json::Value& attributeFilterList = context.request["attributeFilterList"];
    // A key missing from the request object yields jsoncpp's shared null value, so the reference
    // stays valid.
    const Json::Value& typeFilterList = context.request["typeFilterList"];
    return GetAllGdlElements(response, attributeFilterList, typeFilterList);
}

StatusCode GetSelectionRequest(const RequestContext&, std::string& response) {
    return GetSelectedGdlElements(response);
}

StatusCode LoadRequest(const RequestContext& context, std::string& response) {
    // The status is fixed, so a failure in the handler can reach the client through the response
    // text alone.
    HandleLoadRequest(context.request, response);
    return StatusOk;
}

StatusCode BatchUpdateRequest(const RequestContext& context, std::string& response) {
    HandleBatchUpdate(context.request, response);
    return StatusOk;
}
