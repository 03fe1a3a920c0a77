/*
 * Computes the out-of-line vector helpers: angles in degrees, distances, component extremes and
 * rescaling. The functions keep no state and return new values. FindAngle reduces to GetAngle, and
 * NewVectorAngle hands its work to Handy.
 */
#include "toolkit/ext/VectorExt.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ext/Handy.h"

namespace toolkit {

namespace {
// Lengths up to this bound count as zero in NewLength, which keeps its division away from a zero
// magnitude.
constexpr float kNoDirection = 1e-5f;
}

// Only the difference matters: center (1, 1) and point (1, 3) give (0, 2), hence 90 degrees.
float VectorExt::FindAngle(const engine::Vector2& center, const engine::Vector2& point) {
    return GetAngle(point - center);
}

float VectorExt::GetAngle(const engine::Vector2& v) { return std::atan2(v.y, v.x) * engine::kRad2Deg; }

float VectorExt::Distance(const engine::Vector2& a, const engine::Vector2& b) { return glm::length(a - b); }
float VectorExt::Distance(const engine::Vector3& a, const engine::Vector3& b) { return glm::length(a - b); }

engine::Vector2 VectorExt::Abs(const engine::Vector2& v) { return glm::abs(v); }
engine::Vector3 VectorExt::Abs(const engine::Vector3& v) { return glm::abs(v); }

float VectorExt::Min(const engine::Vector2& v) { return std::min(v.x, v.y); }
float VectorExt::Min(const engine::Vector3& v) { return std::min({v.x, v.y, v.z}); }
float VectorExt::Max(const engine::Vector2& v) { return std::max(v.x, v.y); }
float VectorExt::Max(const engine::Vector3& v) { return std::max({v.x, v.y, v.z}); }

// Scales to unit length, then to `length`: (3, 4) with length 10 becomes (6, 8). A negative length
// turns the vector round.
engine::Vector2 VectorExt::NewLength(const engine::Vector2& v, float length) {
    const float mag = glm::length(v);
    return mag > kNoDirection ? v / mag * length : engine::Vector2(0.f);
}

engine::Vector3 VectorExt::NewLength(const engine::Vector3& v, float length) {
    const float mag = glm::length(v);
    return mag > kNoDirection ? v / mag * length : engine::Vector3(0.f);
}

// Passes on only the length of v; its old direction has no effect.
engine::Vector2 VectorExt::NewVectorAngle(const engine::Vector2& v, float angle) {
    return Handy::MakeVector2(glm::length(v), angle);
}

} // namespace toolkit
