/*
 * Converts between Euler angles, axis and angle, direction pairs and quaternions, and does degree
 * arithmetic and box tests, all without shared state. Angles come in and go out in degrees, with
 * radians used only around the trigonometric calls. An axis or forward too short to give a
 * direction yields the identity rotation instead of a division by nearly zero. Boxes are compared
 * by corners derived from centre and size.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion EulerToQuat(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

static float WrapDegrees(float a) {
    float r = std::fmod(a, 360.f);
    if (r < 0.f) r += 360.f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must read as 0.
    if (r >= 360.f) r -= 360.f;
    // Tiny negative noise such as -1e-6 would otherwise read as 360.
    if (std::fabs(r - 360.f) < 1e-4f || std::fabs(r) < 1e-4f) r = 0.f;
    return r;
}

Vector3 QuatToEuler(const Quaternion& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row]. The rotation is Ry * Rx * Rz.
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-at(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // With pitch near 90 or -90, yaw and roll turn about the same axis; roll is set to 0 and
        // yaw carries the whole turn.
        z = 0.f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    const float flen = glm::length(forwardIn);
    if (flen < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = forwardIn / flen;
    Vector3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: pick any right axis perpendicular to forward.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), f);
    }
    // The cross product shortens as up nears forward, so it is rescaled to serve as a rotation
    // column.
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Vector3 SafeNormalize(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.f);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10: -340 becomes 20, the short way round.
    float d = std::fmod(target - current, 360.f);
    if (d < 0.f) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return d;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    // The result is not wrapped: 350 towards 10 with maxDelta 30 gives 370.
    if (std::fabs(d) <= maxDelta) return current + d;
    return current + (d > 0.f ? maxDelta : -maxDelta);
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }

// Zero for a point inside or on the box, since its closest point is itself.
float Bounds::SqrDistance(const Vector3& p) const {
    const Vector3 d = p - ClosestPoint(p);
    return glm::dot(d, d);
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

} // namespace engine
