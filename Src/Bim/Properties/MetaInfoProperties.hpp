// An element's meta information, kept as the custom properties of the add-on's group.
#ifndef METAINFOPROPERTIES_HPP
#define METAINFOPROPERTIES_HPP

#include "Bim/Properties/BimMetaInfo.hpp"

#include "ACAPinc.h"

namespace Bim {

// One value for every property of the common group that is not at its default.
GSErrCode GetMetaInfoProperties(const API_Guid& element, GS::Array<BimMetaInfo>& infos);
// Writes every value; a value that fails is logged and does not stop the others.
GSErrCode SetMetaInfoProperties(const API_Guid& element, const GS::Array<BimMetaInfo>& infos);
// Resets the common group's properties, then writes the values.
GSErrCode ReplaceMetaInfoProperties(const API_Guid& element, const GS::Array<BimMetaInfo>& infos);
GSErrCode ResetGroupProperties(const API_Guid& element);
// The element's properties whose definitions are custom definitions of the common group.
GSErrCode GetGroupProperties(const API_Guid& element, GS::Array<API_Property>& properties);
// Writes one value, creating its definition in the group when there is none of that name.
GSErrCode SetMetaInfoProperty(const API_Guid& element, const API_PropertyGroup& group,
                              const BimMetaInfo& info);

} // namespace Bim

#endif
