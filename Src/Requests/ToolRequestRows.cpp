/*
 * Answers the composite and slab-tool requests by handing their JSON to the handler classes and
 * turning the outcome into a status code. CompositeRequest imports the request's attributes first,
 * looks up the composite through that same handler, and then applies it to a tool's defaults or,
 * in an undoable command, to the selection. Once the import has passed, its status also goes into
 * the response as text. The slab requests pass straight through to an exporter or a replacer.
 */
#include "Requests/ToolRequestRows.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Tools/CompositeElementTypes.hpp"
#include "Bim/Tools/SelectedCompositeReplace.hpp"
#include "Bim/Tools/SlabToolExporter.hpp"
#include "Bim/Tools/SlabToolReplacer.hpp"
#include "Bim/Tools/ToolDefaultComposite.hpp"
#include "Core/CommandLog.hpp"
#include "Core/StatusJson.hpp"

namespace {

const char* const ModifyCompositeUndoName = "Quillane: modify composite of elements";
const char* const PlainIntelligentObjectKey = "plainIntelligentObject";

// An absent member reads as null.
const Json::Value& Member(const Json::Value& object, const char* key) {
    // Static, so the returned reference outlives the call. The isObject test keeps operator[] away
    // from arrays and scalars, which JsonCpp rejects.
    static const Json::Value null;
    return object.isObject() ? object[key] : null;
}

} // namespace

GSErrCode ModifyCompositeStep(API_ElemTypeID type, API_AttributeIndex composite, bool similar) {
    return ReplaceSelectedComposite(type, composite, similar);
}

StatusCode GetSelectedCompositesRequest(const RequestContext&, std::string& response) {
    AttributeHandler handler;
    response = "[]";
    return handler.GetSelectedComposites(response);
}

template <CompositeTarget Target, bool ModifyComposites>
StatusCode CompositeRequest(const RequestContext& context, std::string& response) {
    const Json::Value& request = context.request;
    AttributeHandler handler;
    StatusCode status = handler.ImportAttributes(
        Member(request, "Composites"), Member(request, "BuildingMaterials"), Member(request, "Surfaces"),
        Member(request, "Patterns"), Json::Value(Json::arrayValue), ModifyComposites);
    // A failed import ends here with the response left as the caller passed it.
    if (status != StatusOk)
        return status;

    const Json::Value& object = Member(request, PlainIntelligentObjectKey);
    // An absent member does not end the request here: composite_index then reads as 0, and the
    // status set below reaches the response on either later path.
    if (!object.isObject()) {
        VerboseReport("Error: PlainIntelligentObject is not a json object.");
        status = StatusJsonFormatError;
    }
    // A real is cut toward zero, a boolean is 0 or 1; another kind throws
    // and the dispatcher answers "unknown error".
    const AttributeHandler::Index composite = handler.GetCompositeIndex(object["composite_index"].asInt());
    // With index 0 nothing is applied, and the answer is the status so far.
    if (composite == 0) {
        response = StatusJson(status);
        return status;
    }
    const Json::Value& typeWord = object["type"];
    API_ElemTypeID type = API_ZombieElemID;
    // An absent type means walls, so {"composite_index": 3} targets them. A rejected word sets the
    // format error, and the next test then skips the change.
    if (!CompositeTypeOfWord(typeWord.isNull() ? std::string("wall") : typeWord.asString(), type)) {
        VerboseReport("Error: PlainIntelligentObject / type is invalid.");
        status = StatusJsonFormatError;
    }
    if (status == StatusOk) {
        if constexpr (Target == CompositeTarget::ToolDefault) {
            // A tool whose defaults were not changed is a failed request.
            if (SetToolDefaultComposite(type, composite) != NoError)
                status = StatusToolboxError;
        } else {
            const bool similar = Target == CompositeTarget::SelectionAndSimilar;
            // The step's error code comes back through err, so an empty selection can be told
            // apart from a failed change.
            GSErrCode err = ACAPI_CallUndoableCommand(
                ModifyCompositeUndoName, [&]() { return ModifyCompositeStep(type, composite, similar); });
            if (err == APIERR_NOSEL)
                status = StatusSelectionError;
            else if (err != NoError)
                status = StatusElementDatabaseError;
        }
    }
    response = StatusJson(status);
    return status;
}

// The template's body is visible only in this file, so a new combination needs a line here and an
// extern line in the header, or its callers will not link.
template StatusCode CompositeRequest<CompositeTarget::ToolDefault, false>(const RequestContext&,
                                                                          std::string&);
template StatusCode CompositeRequest<CompositeTarget::ToolDefault, true>(const RequestContext&, std::string&);
template StatusCode CompositeRequest<CompositeTarget::Selection, false>(const RequestContext&, std::string&);
template StatusCode CompositeRequest<CompositeTarget::SelectionAndSimilar, false>(const RequestContext&,
                                                                                  std::string&);

StatusCode GetSelectedSlabRequest(const RequestContext&, std::string& response) {
    SlabToolExporter exporter;
    return exporter.Export(response);
}

StatusCode ReplaceSlabRequest(const RequestContext& context, std::string& response) {
    SlabToolReplacer replacer(context.request);
    // The outcome travels in the returned status alone, so earlier text is cleared.
    response.clear();
    return replacer.Replace();
}
