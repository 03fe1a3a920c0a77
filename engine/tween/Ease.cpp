/*
 * Computes each curve by a direct formula, after answering both ends exactly so that rounding in
 * the formulas cannot disturb them.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float EaseValue(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad: {
        if (t < 0.5f) return 2.f * t * t;
        // u falls from 1 at the midpoint to 0 at the end; t = 0.75 gives u = 0.5 and a result of
        // 0.875.
        const float u = -2.f * t + 2.f;
        return 1.f - u * u * 0.5f;
    }
    case Ease::InOutSine:
        return -(std::cos(std::numbers::pi_v<float> * t) - 1.f) * 0.5f;
    case Ease::OutCubic: {
        const float u = 1.f - t;
        return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.f * t * t * t;
        const float u = -2.f * t + 2.f;
        return 1.f - u * u * u * 0.5f;
    }
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f;
        constexpr float c3 = c1 + 1.f;
        const float u = t - 1.f;
        // At t = 0.5 this already gives about 1.088, and it settles to 1 as u reaches 0.
        return 1.f + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

} // namespace engine
