/*
 * Adds an offset to a colour in HSB space, brings the sum back into range and converts it to RGB.
 */
#include "toolkit/core/BlendHSB.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ext/ColorExt.h"

namespace toolkit {

engine::Color BlendHSB::ApplyTo(const engine::Color& origin) const {
    // The sum needs normal units, so 90 degrees becomes 0.25 first.
    const ColorHSB offset = humanValues ? blend.GetColorValues() : blend;
    ColorHSB hsb = ColorExt::GetHSB(origin) + offset;
    // fmod keeps the sign, hence the extra turn: 1.2 becomes 0.2, while -0.1 stays -0.1 and then
    // becomes 0.9.
    hsb.Hue = std::fmod(hsb.Hue, 1.f);
    if (hsb.Hue < 0.f) hsb.Hue += 1.f;
    hsb.Sat = std::clamp(hsb.Sat, 0.f, 1.f);
    hsb.Br = std::clamp(hsb.Br, 0.f, 1.f);
    return ColorExt::WithAlpha(ColorExt::FromHSB(hsb), customAlpha ? alpha : origin.a);
}

} // namespace toolkit
