// The add-on's own property group and the definitions of meta information in it.
#ifndef PROPERTYHELPERS_HPP
#define PROPERTYHELPERS_HPP

#include "ACAPinc.h"

namespace Bim {

namespace PropertyHelpers {
// The common group's descriptor; with create the group is made when the project has none.
GSErrCode GetCommonPropertyGroup(API_PropertyGroup& group, bool create);
} // namespace PropertyHelpers

// Custom group, null GUID, the name from the add-on's resources.
API_PropertyGroup CommonPropertyGroupInit();

// The members every meta-information definition shares; the name is trimmed.
API_PropertyDefinition MakeMetaPropertyDefinition(const API_PropertyGroup& group, const GS::UniString& name);
API_PropertyDefinition MakeBoolPropertyDefinition(const API_PropertyGroup& group, const GS::UniString& name);
API_PropertyDefinition MakeIntegerPropertyDefinition(const API_PropertyGroup& group,
                                                     const GS::UniString& name);
API_PropertyDefinition MakeRealPropertyDefinition(const API_PropertyGroup& group, const GS::UniString& name);
API_PropertyDefinition MakeStringPropertyDefinition(const API_PropertyGroup& group,
                                                    const GS::UniString& name);

} // namespace Bim

#endif
