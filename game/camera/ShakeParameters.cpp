/*
 * Scales a shake's strength; rounding up leaves at least one period for a small positive factor,
 * so 3 periods at 0.1 become 1.
 */
#include "game/camera/ShakeParameters.h"

#include <cmath>

namespace game {

ShakeParameters ShakeParameters::MultiplyBy(float value) const {
    return {movement, amplitude * value, speed * value,
            static_cast<int32_t>(std::ceil(static_cast<float>(periods) * value))};
}

} // namespace game
