// Rounding of reals to the platform's integer types: to the nearest, halves away
// from zero; values beyond the type's range give its nearest end, NaN gives 0.
#ifndef GSROUND_HPP
#define GSROUND_HPP

#include "GSRoot.hpp"

#include <cmath>
#include <limits>

namespace GS {

template <class T> T RoundTo(double value) {
    if (std::isnan(value))
        return 0;
    double rounded = std::round(value);
    if (rounded <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(rounded);
}

} // namespace GS

inline Int32 RoundToLong(double value) {
    return GS::RoundTo<Int32>(value);
}
inline Int16 RoundToShort(double value) {
    return GS::RoundTo<Int16>(value);
}

#endif
