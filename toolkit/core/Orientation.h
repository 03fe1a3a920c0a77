#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// A placement: position plus Euler angles in degrees.
struct Orientation {
    Orientation() = default;
    explicit Orientation(const engine::Vector3& position_) : position(position_) {}
    Orientation(const engine::Vector3& position_, const engine::Vector3& angles_)
        : position(position_), angles(angles_) {}
    Orientation(const engine::Vector3& position_, float angleY) : position(position_), angles(0.f, angleY, 0.f) {}

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("angles", angles);
    }

    static Orientation Zero() { return {}; }

    float AngleY() const { return angles.y; }
    // The up vector turned by `angles`: the launch direction of a thrown body.
    engine::Vector3 Direction() const;

    bool operator==(const Orientation&) const = default;

    engine::Vector3 position{0.f};
    engine::Vector3 angles{0.f};
};

Orientation operator+(const Orientation& a, const Orientation& b);

} // namespace toolkit
