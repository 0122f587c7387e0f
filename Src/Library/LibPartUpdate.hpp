// A placed door, window or object switched to a library part and given new GDL values.
#ifndef LIBPARTUPDATE_HPP
#define LIBPARTUPDATE_HPP

#include "Json/JsonGdlParameter.hpp"
#include "Core/StatusCode.hpp"

#include "ACAPinc.h"

StatusCode UpdateLibPartElement(const char* archicadId, const char* elementName, const char* subcategory,
                                const GS::Array<JsonGdlParameter>& parameters);

GSErrCode ChangeElementStep(API_Element& element, const API_Element& mask, const API_ElementMemo& memo);

#endif
