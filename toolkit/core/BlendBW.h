#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// Blends a color towards white (positive `value`) or black (negative), by |value|.
struct BlendBW {
    template <class V>
    void Fields(V& v) {
        v("value", value);
        v("customAlpha", customAlpha);
        v("alpha", alpha);
    }

    engine::Color ApplyTo(const engine::Color& origin) const;

    float value = 0.f;
    bool customAlpha = false;
    float alpha = 0.f;
};

} // namespace toolkit
