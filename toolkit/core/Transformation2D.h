/*
 * Groups a 2D placement and scale into one value, and can be built from a 3D position.
 */
#pragma once
#include "toolkit/core/Orientation2D.h"

namespace toolkit {

// An Orientation2D with a scale.
struct Transformation2D {
    Transformation2D() = default;
    // The position's z is dropped.
    Transformation2D(const engine::Vector3& position, float angle, const engine::Vector2& scale_)
        : orientation(engine::Vector2(position.x, position.y), angle), scale(scale_) {}

    template <class V>
    void Fields(V& v) {
        v("orientation", orientation);
        v("scale", scale);
    }

    // The reference points into this object and is valid only while it lives.
    const engine::Vector2& Position() const { return orientation.position; }
    float Angle() const { return orientation.angle; }

    bool operator==(const Transformation2D&) const = default;

    Orientation2D orientation;
    // Zero by default, so a neutral scale of 1 has to be given explicitly.
    engine::Vector2 scale{0.f};
};

} // namespace toolkit
