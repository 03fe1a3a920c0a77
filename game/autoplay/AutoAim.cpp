/*
 * Treats a throw as constant acceleration from rest: ThrowRate solves for the rate along the line
 * to the target, and both ThrowDirection and ThrowTime derive from it.
 */
#include "game/autoplay/AutoAim.h"

#include <cmath>

#include "game/player/BeamCast.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

std::optional<Vector2> AutoAim::PivotAngles(const Vector3& dir, const Vector3& facing, float anglesOffsetC) {
    return BeamCast::PivotAnglesFor(dir, facing, anglesOffsetC);
}

Vector2 AutoAim::DragFor(const Vector2& change, float speedByX, float speedByY, float step) {
    if (step <= 0.f) return Vector2(0.f);
    // The axes cross: yaw change drives x, pitch change drives y negated; zero speed on an axis
    // gives no drag there.
    const float dx = speedByX != 0.f ? change.y / (speedByX * step) : 0.f;
    const float dy = speedByY != 0.f ? -change.x / (speedByY * step) : 0.f;
    return {dx, dy};
}

namespace {
// k with |k u - g| = force, the larger root: the body's path is then 0.5 t² k u.
std::optional<float> ThrowRate(const Vector3& u, float force, const Vector3& g) {
    const float uu = glm::dot(u, u);
    if (uu < 1e-8f || force <= 0.f) return std::nullopt;
    const float ug = glm::dot(u, g);
    // Squaring gives k² uu - 2k ug + gg - force² = 0. With u (0,0,10), g (0,-10,0) and force 20,
    // disc is 30000 and k about 1.73.
    const float disc = ug * ug - uu * (glm::dot(g, g) - force * force);
    if (disc < 0.f) return std::nullopt;
    const float k = (ug + std::sqrt(disc)) / uu;
    if (k <= 0.f) return std::nullopt;
    return k;
}
} // namespace

std::optional<Vector3> AutoAim::ThrowDirection(const Vector3& from, const Vector3& to, float force, const Vector3& gravity) {
    const Vector3 u = to - from;
    const auto k = ThrowRate(u, force, gravity);
    if (!k) return std::nullopt;
    // k u is the total acceleration; removing gravity leaves the push.
    return engine::SafeNormalize(*k * u - gravity);
}

float AutoAim::ThrowTime(const Vector3& from, const Vector3& to, float force, const Vector3& gravity) {
    const auto k = ThrowRate(to - from, force, gravity);
    // Solves 0.5 t² k = 1; infinity makes LineFor skip its lead.
    return k ? std::sqrt(2.f / *k) : INFINITY;
}

} // namespace game
