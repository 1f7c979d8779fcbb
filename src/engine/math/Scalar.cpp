/*
 * Rounds to an integer, clamping while still in `double`, since casting a value outside the range
 * of `int` is undefined.
 */
#include "engine/math/Scalar.h"

#include <algorithm>
#include <limits>

namespace Engine {

int RoundToInt(double value) {
    using Limits = std::numeric_limits<int>;
    return std::isnan(value)
               ? 0
               : static_cast<int>(std::clamp<double>(std::nearbyint(value), Limits::min(), Limits::max()));
}

}  // namespace Engine
