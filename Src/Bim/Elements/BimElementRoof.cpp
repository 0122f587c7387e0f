/*
 * Passes a roof record to WritePlacement with BimElementRoof as its kind.
 */
#include "Bim/Elements/BimElementRoof.hpp"

namespace Bim {

void BimRoofData::ToJson(Json::Value& placement) const {
    WritePlacement<BimElementRoof>(*this, placement);
}

} // namespace Bim
