/*
 * Passes a slab record to WritePlacement with BimElementSlab as its kind.
 */
#include "Bim/Elements/BimElementSlab.hpp"

namespace Bim {

void BimSlabData::ToJson(Json::Value& placement) const {
    WritePlacement<BimElementSlab>(*this, placement);
}

} // namespace Bim
