#pragma once
#include "engine/core/Math.h"
#include "toolkit/core/ColorHSB.h"

namespace toolkit {

// Functions on colors, and the RGB / HSB conversions the toolkit's blends rely on.
struct ColorExt {
    static engine::Color WithAlpha(const engine::Color& color, float alpha);
    // Normal HSB values, each in [0, 1]; black has hue and saturation 0.
    static ColorHSB GetHSB(const engine::Color& color);
    // RGB of normal HSB values, alpha 1. The channels are not clamped; any hue wraps
    // around the circle.
    static engine::Color FromHSB(const ColorHSB& hsb);
};

} // namespace toolkit
