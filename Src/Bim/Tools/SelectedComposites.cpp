// GET-SELECTED-COMPOSITES: the selected elements with a composite structure
// and the composites with every attribute they depend on.
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Tools/CompositeElementTypes.hpp"
#include "Bim/Tools/SelectedElementType.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/HostUtilities.hpp"
#include "Core/SelectedElements.hpp"

#include <cstring>
#include <utility>

namespace {

const char* const ElementsKey = "Elements";
const char* const TypeKey = "Type";
const char* const UniqueIdKey = "UniqueId";
const char* const CompositeIndexKey = "CompositeIndex";
const char* const PlainIntelligentObjectKey = "plainIntelligentObject";

} // namespace

// Having nothing selected is no failure: APIERR_NOSEL passes, and the reply is still built with
// Elements as an array instead of null. The response text is written only on the last step, so an
// error return leaves the caller's string as it was.
StatusCode AttributeHandler::GetSelectedComposites(std::string& response) {
    SelectionReader selection;
    if (selection.Error() != NoError && selection.Error() != APIERR_NOSEL)
        return StatusSelectionError;

    Json::Value elements(Json::arrayValue);
    for (const API_Neig& item : selection.Items()) {
        const API_ElemTypeID type = SelectedElementType(item);
        const char* word = CompositeTypeWord(type);
        if (word == nullptr)
            continue;
        API_Element element;
        // The host finds the element by the GUID in the header, so the rest of the record is
        // cleared first.
        std::memset(&element, 0, sizeof(element));
        element.header.guid = item.guid;
        if (GSErrCode err = ACAPI_Element_Get(&element)) {
            // One unreadable element does not hide the ones after it.
            VerboseReportF("Warning: selected element %s is skipped, ACAPI_Element_Get: %s",
                           GuidUtf8(item.guid).c_str(), ApiErrorName(err));
            continue;
        }
        CompositeFields fields = CompositeFieldsOf(element);
        // The order matters: IsComposite is true only with a structure pointer, and only then is
        // the composite pointer followed.
        if (!fields.IsComposite() || *fields.composite < 0)
            continue;
        // The handler must know the composite before GetAttributesJSON below gathers the
        // attributes. Two walls of one composite still give two entries in Elements.
        AddComposite(*fields.composite);
        Json::Value entry(Json::objectValue);
        entry[TypeKey] = word;
        entry[UniqueIdKey] = GuidUtf8(item.guid);
        entry[CompositeIndexKey] = static_cast<Int32>(*fields.composite);
        elements.append(std::move(entry));
    }

    Json::Value reply(Json::objectValue);
    // A reply without the composites' attributes would look complete to the web platform.
    if (GetAttributesJSON(reply) != StatusOk)
        return StatusAttributeError;
    // Set after GetAttributesJSON, so an empty array replaces whatever that call may have put
    // under this key.
    reply[AttributeKeys::Layers] = Json::Value(Json::arrayValue);
    reply[ElementsKey] = std::move(elements);
    Json::Value platform(Json::objectValue);
    platform["lang"] = "en";
    platform["platform"] = "archicad";
    reply[PlainIntelligentObjectKey] = std::move(platform);
    response = Json::FastWriter().write(reply);
    return StatusOk;
}
