/*
 * Groups a placement and a scale into one value, compared and visited as a whole.
 */
#pragma once
#include "toolkit/core/Orientation.h"

namespace toolkit {

// An Orientation with a scale.
struct Transformation {
    Transformation() = default;
    Transformation(const Orientation& orientation_, const engine::Vector3& scale_)
        : orientation(orientation_), scale(scale_) {}
    Transformation(const engine::Vector3& position, const engine::Vector3& angles, const engine::Vector3& scale_)
        : orientation(position, angles), scale(scale_) {}

    template <class V>
    void Fields(V& v) {
        v("orientation", orientation);
        v("scale", scale);
    }

    // Refers into this object, so the reference must not outlive it.
    const engine::Vector3& Position() const { return orientation.position; }
    const engine::Vector3& Angles() const { return orientation.angles; }

    bool operator==(const Transformation&) const = default;

    Orientation orientation;
    // Starts at 0, not 1: a default-built value has no neutral scale, and a caller who wants one
    // must set it.
    engine::Vector3 scale{0.f};
};

} // namespace toolkit
