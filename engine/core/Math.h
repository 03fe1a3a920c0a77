#pragma once
// The engine's value types are GLM types. Coordinates: left-handed, y up, +z forward.
// Euler angles are degrees applied z, then x, then y; a positive yaw turns +z towards +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;  // r, g, b, a as floats, nominally 0..1
using Matrix4 = glm::mat4;

namespace Colors {
inline constexpr Color White{1.f, 1.f, 1.f, 1.f};
inline constexpr Color Black{0.f, 0.f, 0.f, 1.f};
inline constexpr Color Clear{0.f, 0.f, 0.f, 0.f};
} // namespace Colors

namespace Vectors {
inline constexpr Vector3 Zero{0.f, 0.f, 0.f};
inline constexpr Vector3 One{1.f, 1.f, 1.f};
inline constexpr Vector3 Up{0.f, 1.f, 0.f};
inline constexpr Vector3 Forward{0.f, 0.f, 1.f};
inline constexpr Vector3 Right{1.f, 0.f, 0.f};
} // namespace Vectors

inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.017453292f;

// Rotation from Euler angles in degrees (z, then x, then y).
Quaternion EulerToQuat(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation (the inverse of EulerToQuat).
Vector3 QuatToEuler(const Quaternion& q);
// Rotation by `degrees` about `axis` (normalised here).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::Up);
// Normalised vector, or zero for a vector of length 1e-5 or less.
Vector3 SafeNormalize(const Vector3& v);
// Moves `current` towards `target` by at most `maxDelta` degrees along the shorter arc.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

// A rectangle: minimum corner and size.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// An axis-aligned box: centre and size.
struct Bounds {
    Vector3 center{0.f};
    Vector3 size{0.f};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& s) : center(c), size(s) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return {(mn + mx) * 0.5f, mx - mn}; }
    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - size * 0.5f; }
    Vector3 max() const { return center + size * 0.5f; }
    bool Contains(const Vector3& p) const;
    Vector3 ClosestPoint(const Vector3& p) const;
    float SqrDistance(const Vector3& p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    void Expand(const Vector3& amount) { size += amount; }
    bool operator==(const Bounds&) const = default;
};

} // namespace engine
