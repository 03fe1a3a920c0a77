/*
 * Picks white or black by the sign of the value and moves each channel that way by its size. A
 * value of -0.25 takes a channel of 0.8 to 0.6.
 */
#include "toolkit/core/BlendBW.h"

#include <cmath>

#include "toolkit/ext/Handy.h"

namespace toolkit {

engine::Color BlendBW::ApplyTo(const engine::Color& origin) const {
    const float target = value >= 0.f ? 1.f : 0.f;
    const float t = std::fabs(value);
    return {Handy::Lerp(origin.r, target, t), Handy::Lerp(origin.g, target, t), Handy::Lerp(origin.b, target, t),
            customAlpha ? alpha : origin.a};
}

} // namespace toolkit
