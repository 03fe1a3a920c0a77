#include "game/autoplay/AutoAim.h"

#include <cmath>

namespace game {

using engine::Vector2;
using engine::Vector3;

std::optional<Vector2> AutoAim::PivotAngles(const Vector3& dir, const Vector3& facing, float anglesOffsetC) {
    Vector3 f(facing.x, 0.f, facing.z);
    const Vector3 d = engine::SafeNormalize(dir);
    if (anglesOffsetC == 0.f || d == Vector3(0.f) || engine::SafeNormalize(f) == Vector3(0.f)) return std::nullopt;
    f = engine::SafeNormalize(f);
    // In the frame of the facing, the beam is (cos x sin y, -sin x, cos x cos y).
    const Vector3 local = glm::inverse(engine::LookRotation(f)) * d;
    const float pitch = -std::asin(std::fmax(-1.f, std::fmin(1.f, local.y))) * engine::kRad2Deg;
    const float yaw = std::atan2(local.x, local.z) * engine::kRad2Deg;
    return Vector2(pitch / anglesOffsetC, yaw / anglesOffsetC);
}

Vector2 AutoAim::DragFor(const Vector2& change, float speedByX, float speedByY, float step) {
    if (step <= 0.f) return Vector2(0.f);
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
    return engine::SafeNormalize(*k * u - gravity);
}

float AutoAim::ThrowTime(const Vector3& from, const Vector3& to, float force, const Vector3& gravity) {
    const auto k = ThrowRate(to - from, force, gravity);
    return k ? std::sqrt(2.f / *k) : INFINITY;
}

} // namespace game
