/*
 * Keeps one shared section set that registration objects fill by kind; the function-local static
 * exists before the first registration, whatever the initialization order.
 */
#include "Bim/Attributes/AttributeSection.hpp"

namespace {

AttributeSectionSet& Registered() {
    static AttributeSectionSet sections;
    return sections;
}

} // namespace

const AttributeSectionSet& RegisteredAttributeSections() {
    return Registered();
}

AttributeSectionRegistration::AttributeSectionRegistration(AttributeSectionKind kind,
                                                           AttributeSection& section) {
    Registered().Set(kind, &section);
}
