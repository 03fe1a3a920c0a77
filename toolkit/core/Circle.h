#pragma once
#include "engine/core/Math.h"

namespace toolkit {

struct Circle {
    Circle() = default;
    Circle(const engine::Vector2& center_, float radius_) : center(center_), radius(radius_) {}

    template <class V>
    void Fields(V& v) {
        v("center", center);
        v("radius", radius);
    }

    bool ContainsPoint(const engine::Vector2& point) const;  // the rim counts as inside
    // Uniform angle and uniform distance, so points gather towards the center.
    engine::Vector2 RandomPoint() const;
    // The point itself when inside, else its projection onto the rim.
    engine::Vector2 FitInto(const engine::Vector2& point) const;

    bool operator==(const Circle&) const = default;

    engine::Vector2 center{0.f};
    float radius = 0.f;
};

} // namespace toolkit
