#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// A 2D placement: position plus an angle in degrees.
struct Orientation2D {
    Orientation2D() = default;
    explicit Orientation2D(const engine::Vector2& position_, float angle_ = 0.f) : position(position_), angle(angle_) {}

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("angle", angle);
    }

    static Orientation2D Zero() { return {}; }

    bool operator==(const Orientation2D&) const = default;

    engine::Vector2 position{0.f};
    float angle = 0.f;
};

} // namespace toolkit
