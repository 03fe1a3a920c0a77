/*
 * Turns angles into a direction and adds placements part by part, without wrapping angles: 270
 * plus 180 gives 450.
 */
#include "toolkit/core/Orientation.h"

namespace toolkit {

engine::Vector3 Orientation::Direction() const { return engine::EulerToQuat(angles) * engine::Vectors::Up; }

Orientation operator+(const Orientation& a, const Orientation& b) {
    return {a.position + b.position, a.angles + b.angles};
}

} // namespace toolkit
