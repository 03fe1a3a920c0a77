/*
 * Moves each colour channel separately towards the target: a value of 0.25 takes 0.2 to 0.4 when
 * the target is 1.
 */
#include "toolkit/core/BlendRGB.h"

#include "toolkit/ext/Handy.h"

namespace toolkit {

engine::Color BlendRGB::ApplyTo(const engine::Color& origin) const {
    return {Handy::Lerp(origin.r, color.r, value), Handy::Lerp(origin.g, color.g, value),
            Handy::Lerp(origin.b, color.b, value), customAlpha ? alpha : origin.a};
}

} // namespace toolkit
