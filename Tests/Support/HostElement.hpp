// An element's whole record as the host gives it to the add-on.
#ifndef HOSTELEMENT_HPP
#define HOSTELEMENT_HPP

#include "ACAPinc.h"

#include <cstring>

namespace TestSupport {

// A zeroed record when the host has no such element.
inline API_Element HostElement(const API_Guid& guid) {
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    if (ACAPI_Element_Get(&element) != NoError) {
        std::memset(&element, 0, sizeof(element));
    }
    return element;
}

} // namespace TestSupport

#endif
