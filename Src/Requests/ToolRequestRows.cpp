#include "Requests/ToolRequestRows.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Tools/CompositeCheck.hpp"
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
const char* const CompositeIndexKey = "composite_index";
const char* const CompositeIndexMember = "PlainIntelligentObject / composite_index";

// An absent member reads as null.
const Json::Value& Member(const Json::Value& object, const char* key) {
    // Static, so the returned reference outlives the call. The isObject test keeps operator[] away
    // from arrays and scalars, which JsonCpp rejects.
    static const Json::Value null;
    return object.isObject() ? object[key] : null;
}

// The element type of the target's "type" ("wall" when absent); false, with
// the report line, for a word of no composite type.
bool ReadTargetType(const Json::Value& object, API_ElemTypeID& type) {
    const Json::Value& word = object["type"];
    if (CompositeTypeOfWord(word.isNull() ? std::string("wall") : word.asString(), type))
        return true;
    VerboseReport("Error: PlainIntelligentObject / type is invalid.");
    return false;
}

// The whole target, read as the steps after the import read it.
StatusCode ReadTarget(const Json::Value& object, API_ElemTypeID& type) {
    if (!object.isObject()) {
        VerboseReport("Error: PlainIntelligentObject is not a json object.");
        return StatusJsonFormatError;
    }
    // Of another kind, the index throws here, before anything has changed.
    static_cast<void>(object[CompositeIndexKey].asInt());
    return ReadTargetType(object, type) ? StatusOk : StatusJsonFormatError;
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
    const Json::Value& object = Member(request, PlainIntelligentObjectKey);
    API_ElemTypeID type = API_ZombieElemID;
    if constexpr (ModifyComposites) {
        // Modifying rewrites composites in place: the target is read and
        // checked before any attribute changes, so a refused request changes nothing.
        if (StatusCode status = ReadTarget(object, type)) {
            response = StatusJson(status);
            return status;
        }
    }
    AttributeHandler handler;
    StatusCode status = handler.ImportAttributes(
        Member(request, "Composites"), Member(request, "BuildingMaterials"), Member(request, "Surfaces"),
        Member(request, "Patterns"), Json::Value(Json::arrayValue), ModifyComposites);
    if (status != StatusOk)
        return status;

    if (!object.isObject()) {
        VerboseReport("Error: PlainIntelligentObject is not a json object.");
        status = StatusJsonFormatError;
    }
    // A real is cut toward zero, a boolean is 0 or 1; another kind throws
    // and the dispatcher answers "unknown error".
    const AttributeHandler::Index composite = handler.GetCompositeIndex(object[CompositeIndexKey].asInt());
    if (composite == 0) {
        response = StatusJson(status);
        return status;
    }
    if (!ModifyComposites && !ReadTargetType(object, type))
        status = StatusJsonFormatError;
    if (status == StatusOk)
        status = CheckRequestComposite(composite, CompositeIndexMember, false);
    if (status == StatusOk) {
        if constexpr (Target == CompositeTarget::ToolDefault) {
            // A tool whose defaults were not changed is a failed request.
            if (SetToolDefaultComposite(type, composite) != NoError)
                status = StatusToolboxError;
        } else {
            const bool similar = Target == CompositeTarget::SelectionAndSimilar;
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
