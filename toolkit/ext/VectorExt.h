/*
 * Offers stateless helpers that convert, edit and measure 2D and 3D vectors. Arguments come in by
 * value or const reference, so a caller's vector is never changed and the result must be used.
 * Short operations are defined inline here, while those needing the maths library or Handy live in
 * the source file. Several names are plain forwards to another helper, so a change to GetXyZ,
 * GetXZ or GetAngle also reaches their aliases.
 */
#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// Functions on 2D and 3D vectors, written as calls on their first argument.
struct VectorExt {
    // Conversions between 2D and 3D
    static engine::Vector2 Vector2(const engine::Vector3& v) { return {v.x, v.y}; }
    // Puts the point in the xy plane with z at 0; use GetXyZ when y should become depth.
    static engine::Vector3 Vector3(const engine::Vector2& v) { return {v.x, v.y, 0.f}; }
    // A 2D point laid onto the ground plane: (x, 0, y).
    static engine::Vector3 GetXyZ(const engine::Vector2& v) { return {v.x, 0.f, v.y}; }
    // Forwards to GetXyZ, so (2, 5) becomes (2, 0, 5).
    static engine::Vector3 Bottom3(const engine::Vector2& v) { return GetXyZ(v); }
    // A 3D point seen from above: (x, z).
    static engine::Vector2 GetXZ(const engine::Vector3& v) { return {v.x, v.z}; }
    static engine::Vector2 Forward2(const engine::Vector3& v) { return GetXZ(v); }
    // Swaps the order as well as dropping y: (1, 2, 3) becomes (3, 1). Taking GetAngle of the
    // result therefore measures from the z axis towards x.
    static engine::Vector2 GetZX(const engine::Vector3& v) { return {v.z, v.x}; }
    static engine::Vector2 GetYZ(const engine::Vector3& v) { return {v.y, v.z}; }
    static engine::Vector2 GetZY(const engine::Vector3& v) { return {v.z, v.y}; }

    // Component edits
    static engine::Vector3 WithX(engine::Vector3 v, float x) { return v.x = x, v; }
    // As in the other edits here, v is a by-value copy; the comma expression changes that copy,
    // then returns it.
    static engine::Vector3 WithY(engine::Vector3 v, float y) { return v.y = y, v; }
    static engine::Vector3 WithZ(engine::Vector3 v, float z) { return v.z = z, v; }
    static engine::Vector2 WithX(engine::Vector2 v, float x) { return v.x = x, v; }
    static engine::Vector2 WithY(engine::Vector2 v, float y) { return v.y = y, v; }
    // Adds p to both components, not along the vector's direction: (1, 2) plus 3 is (4, 5).
    static engine::Vector2 Plus(const engine::Vector2& v, float p) { return v + p; }
    static engine::Vector3 Plus(const engine::Vector3& v, float p) { return v + p; }
    static engine::Vector3 PlusX(engine::Vector3 v, float p) { return v.x += p, v; }
    static engine::Vector3 PlusY(engine::Vector3 v, float p) { return v.y += p, v; }
    static engine::Vector3 PlusZ(engine::Vector3 v, float p) { return v.z += p, v; }
    static engine::Vector2 PlusX(engine::Vector2 v, float p) { return v.x += p, v; }
    static engine::Vector2 PlusY(engine::Vector2 v, float p) { return v.y += p, v; }
    static engine::Vector3 MultX(engine::Vector3 v, float m) { return v.x *= m, v; }
    static engine::Vector3 MultY(engine::Vector3 v, float m) { return v.y *= m, v; }
    static engine::Vector3 MultZ(engine::Vector3 v, float m) { return v.z *= m, v; }
    static engine::Vector2 MultX(engine::Vector2 v, float m) { return v.x *= m, v; }
    static engine::Vector2 MultY(engine::Vector2 v, float m) { return v.y *= m, v; }

    // Measures
    static float Mean(const engine::Vector2& v) { return (v.x + v.y) * 0.5f; }
    // Averages signed components, so (-3, 0, 3) gives 0; apply Abs first to average sizes.
    static float Mean(const engine::Vector3& v) { return ((v.x + v.y) + v.z) / 3.f; }
    // Measures the direction from center to point, so swapping the arguments turns the result by
    // half a circle.
    static float FindAngle(const engine::Vector2& center, const engine::Vector2& point);  // (-180, 180]
    // Degrees from the positive x axis, counter-clockwise positive: (0, 2) gives 90 and (0, -2)
    // gives -90.
    static float GetAngle(const engine::Vector2& v);
    static float GetVectorAngle(const engine::Vector2& v) { return GetAngle(v); }
    static float Distance(const engine::Vector2& a, const engine::Vector2& b);
    static float Distance(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector2 Abs(const engine::Vector2& v);
    static engine::Vector3 Abs(const engine::Vector3& v);
    // Compares signed values: (-5, 2) gives -5, not the component nearest zero.
    static float Min(const engine::Vector2& v);
    static float Min(const engine::Vector3& v);
    static float Max(const engine::Vector2& v);
    static float Max(const engine::Vector3& v);

    // Length and direction. A vector of length 1e-5 or less has no direction: the result is zero.
    static engine::Vector2 NewLength(const engine::Vector2& v, float length);
    static engine::Vector3 NewLength(const engine::Vector3& v, float length);
    // Keeps the length of v and replaces its direction by `angle`.
    static engine::Vector2 NewVectorAngle(const engine::Vector2& v, float angle);

    // Component-wise products
    static engine::Vector2 MultiplyTo(const engine::Vector2& a, const engine::Vector2& b) { return a * b; }
    static engine::Vector3 MultiplyTo(const engine::Vector3& a, const engine::Vector3& b) { return a * b; }
    // Divides x by x and y by y: (6, 8) by (2, 4) gives (3, 2). The caller must keep zeros out of
    // b.
    static engine::Vector2 DivideBy(const engine::Vector2& a, const engine::Vector2& b) { return a / b; }
    static engine::Vector3 DivideBy(const engine::Vector3& a, const engine::Vector3& b) { return a / b; }
};

} // namespace toolkit
