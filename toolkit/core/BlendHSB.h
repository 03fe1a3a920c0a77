#pragma once
#include "engine/core/Math.h"
#include "toolkit/core/ColorHSB.h"

namespace toolkit {

// Offsets a color's hue, saturation and brightness.
struct BlendHSB {
    template <class V>
    void Fields(V& v) {
        v("blend", blend);
        v("humanValues", humanValues);
        v("customAlpha", customAlpha);
        v("alpha", alpha);
    }

    // Hue wraps around the circle; saturation and brightness are clamped to [0, 1].
    engine::Color ApplyTo(const engine::Color& origin) const;

    ColorHSB blend;
    bool humanValues = false;  // `blend` in degrees and percent
    bool customAlpha = false;
    float alpha = 0.f;
};

} // namespace toolkit
