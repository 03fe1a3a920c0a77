#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// Blends a color towards `color` by `value` (clamped to [0, 1]).
struct BlendRGB {
    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("value", value);
        v("customAlpha", customAlpha);
        v("alpha", alpha);
    }

    // The alpha is `alpha` with customAlpha, else the origin's; the blend's own is never used.
    engine::Color ApplyTo(const engine::Color& origin) const;

    engine::Color color{0.f};
    float value = 0.f;
    bool customAlpha = false;
    float alpha = 0.f;
};

} // namespace toolkit
