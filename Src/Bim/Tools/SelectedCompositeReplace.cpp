#include "Bim/Tools/SelectedCompositeReplace.hpp"
#include "Bim/Tools/CompositeElementTypes.hpp"
#include "Bim/Tools/SelectedElementType.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/SelectedElements.hpp"

#include "HashSet.hpp"

#include <cstring>

namespace {

using CompositeSet = GS::HashSet<API_AttributeIndex>;

// Gives an element of composite structure the composite when its index is 0
// or more (and one of `onlyFrom`, when given), noting the old index in
// `replaced`; an element that cannot be read is skipped.
GSErrCode ChangeComposite(const API_Guid& guid, API_AttributeIndex composite, const CompositeSet* onlyFrom,
                          CompositeSet* replaced) {
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    if (ACAPI_Element_Get(&element) != NoError)
        return NoError;
    CompositeFields fields = CompositeFieldsOf(element);
    if (!fields.IsComposite())
        return NoError;
    const API_AttributeIndex old = *fields.composite;
    if (old < 0 || (onlyFrom != nullptr && !onlyFrom->Contains(old)))
        return NoError;
    if (replaced != nullptr)
        replaced->Add(old);
    *fields.composite = composite;
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    MarkCompositeFields(mask, element.header.typeID, false);
    if (GSErrCode err = ACAPI_Element_Change(&element, &mask, nullptr, 0, true)) {
        VerboseReportF("Error: ACAPI_Element_Change: %s", ApiErrorName(err));
        return err;
    }
    return NoError;
}

} // namespace

GSErrCode ReplaceSelectedComposite(API_ElemTypeID type, API_AttributeIndex composite, bool similar) {
    SelectionReader selection;
    if (selection.Error() == APIERR_NOSEL)
        return NoError;
    if (selection.Error() != NoError)
        return APIERR_NOSEL;

    CompositeSet replaced;
    for (const API_Neig& item : selection.Items()) {
        if (SelectedElementType(item) != type)
            continue;
        if (GSErrCode err = ChangeComposite(item.guid, composite, nullptr, &replaced))
            return err;
    }
    if (!similar || replaced.IsEmpty())
        return NoError;

    GS::Array<API_Guid> elements;
    // A list that cannot be read would leave the similar elements unchanged under an OK.
    if (GSErrCode err = ACAPI_Element_GetElemList(type, &elements, APIFilt_IsEditable | APIFilt_OnVisLayer)) {
        VerboseReportF("Error: ACAPI_Element_GetElemList: %s", ApiErrorName(err));
        return err;
    }
    for (const API_Guid& guid : elements) {
        if (GSErrCode err = ChangeComposite(guid, composite, &replaced, nullptr))
            return err;
    }
    return NoError;
}
