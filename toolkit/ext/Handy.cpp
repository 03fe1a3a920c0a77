/*
 * Implements the toolkit's math helpers: angles, plane geometry, interpolation, random draws and
 * grid numbering. They keep no state of their own, but the random ones advance engine::Random, so
 * the number and order of their draws affect later results. Most families rest on one base
 * function: the angle forms build on NormalizedAngle, the inverse interpolations on the float
 * version of InverseLerpUnclamped, and the circle points on MakeVector2. A change to a base
 * function therefore reaches its whole family.
 */
#include "toolkit/ext/Handy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "toolkit/ext/ListExt.h"
#include "toolkit/ext/ValueExt.h"

namespace toolkit {

// ---- Angles

float Handy::NormalizedAngle(float d) {
    float r = std::fmod(d, 360.f);
    // fmod keeps the sign, so -450 leaves -90 here and becomes 270.
    if (r < 0.f) r += 360.f;
    // A tiny negative remainder plus 360 rounds to 360 itself, which is the same angle as 0.
    if (r >= 360.f) r = 0.f;
    return r;
}

engine::Vector2 Handy::NormalizedAngles(const engine::Vector2& v) {
    return {NormalizedAngle(v.x), NormalizedAngle(v.y)};
}

engine::Vector3 Handy::NormalizedAngles(const engine::Vector3& v) {
    return {NormalizedAngle(v.x), NormalizedAngle(v.y), NormalizedAngle(v.z)};
}

// Keeps the sign, unlike NormalizedAngle: -450 gives -90.
float Handy::CircularAngle(float d) { return std::fmod(d, 360.f); }

float Handy::ArcedAngle(float d) {
    const float n = NormalizedAngle(d);
    // 270 becomes -90, while exactly 180 stays positive.
    return n > 180.f ? n - 360.f : n;
}

engine::Vector2 Handy::ArcedAngles(const engine::Vector2& v) { return {ArcedAngle(v.x), ArcedAngle(v.y)}; }

engine::Vector3 Handy::ArcedAngles(const engine::Vector3& v) {
    return {ArcedAngle(v.x), ArcedAngle(v.y), ArcedAngle(v.z)};
}

// 30 gives 420, which normalizes to 60; feeding 60 back gives 390 and so 30 again.
float Handy::RepresentedAngle(float d) { return NormalizedAngle((360.f - d) + 90.f); }

// ---- 2D geometry

engine::Vector2 Handy::MakeVector2(const engine::Vector2& center, float radius, float degrees) {
    return center + MakeVector2(radius, degrees);
}

engine::Vector2 Handy::MakeVector2(float length, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return engine::Vector2(std::cos(a), std::sin(a)) * length;
}

engine::Vector2 Handy::RepresentPoint(const engine::Vector3& point) { return {point.x, point.z}; }
engine::Vector3 Handy::RepresentPoint(const engine::Vector2& point) { return {point.x, 0.f, point.y}; }

// Extents are half sizes: center (5, 5) with extents (2, 1) gives a corner at (3, 4) and a size of
// 4 by 2. MakeSizedRectByCenter takes full sizes.
engine::Rect Handy::MakeRectByCenter(const engine::Vector2& center, const engine::Vector2& extents) {
    const engine::Vector2 min = center - extents;
    return {min.x, min.y, extents.x * 2.f, extents.y * 2.f};
}

engine::Rect Handy::MakeSizedRectByCenter(const engine::Vector2& center, const engine::Vector2& size) {
    const engine::Vector2 min = center - size * 0.5f;
    return {min.x, min.y, size.x, size.y};
}

engine::Rect Handy::MakeRectByExtremes(const engine::Vector2& min, const engine::Vector2& max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

float Handy::Hypotenuse(float a, float b) { return std::sqrt(a * a + b * b); }
float Handy::Delta(float a, float b) { return std::fabs(a - b); }

std::optional<Circle> Handy::FindCircle(const engine::Vector2& p1, const engine::Vector2& p2,
                                        const engine::Vector2& p3) {
    const float x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // Solves for the point equally far from all three. For (0, 0), (2, 0), (0, 2): det = 4, b = 4,
    // c = -2, d = 0, so the center is (1, 1) and the radius is the square root of 2.
    const float det = (x1 - x2) * (y2 - y3) - (y1 - y2) * (x2 - x3);
    // Written as a negated comparison so that a NaN det is rejected too. The limit is absolute, so
    // a very small triangle also counts as a line.
    if (!(std::fabs(det) > 0.000001f)) return std::nullopt;
    const float b = x2 * x2 + y2 * y2;
    const float c = (x1 * x1 + y1 * y1 - b) / 2.f;
    const float d = (b - x3 * x3 - y3 * y3) / 2.f;
    const engine::Vector2 center(((y2 - y3) * c - (y1 - y2) * d) / det, ((x1 - x2) * d - (x2 - x3) * c) / det);
    return Circle(center, glm::length(center - p1));
}

// ---- Interpolation

float Handy::Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
float Handy::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Handy::InverseLerp(const RangeI& range, float cur) { return InverseLerp(range.start, range.end, cur); }
float Handy::InverseLerp(const RangeF& range, float cur) { return InverseLerp(range.start, range.end, cur); }
float Handy::InverseLerp(float min, float max, float cur) {
    return std::clamp(InverseLerpUnclamped(min, max, cur), 0.f, 1.f);
}
float Handy::InverseLerp(int32_t min, int32_t max, float cur) {
    return InverseLerp(static_cast<float>(min), static_cast<float>(max), cur);
}

float Handy::InverseLerpUnclamped(const RangeI& range, float cur) {
    return InverseLerpUnclamped(range.start, range.end, cur);
}
float Handy::InverseLerpUnclamped(const RangeF& range, float cur) {
    return InverseLerpUnclamped(range.start, range.end, cur);
}
float Handy::InverseLerpUnclamped(float min, float max, float cur) {
    const float span = max - min;
    // A descending range works as well: from 10 to 0, a cur of 2.5 gives -7.5 / -10 = 0.75.
    return span == 0.f ? 0.f : (cur - min) / span;
}
float Handy::InverseLerpUnclamped(int32_t min, int32_t max, float cur) {
    return InverseLerpUnclamped(static_cast<float>(min), static_cast<float>(max), cur);
}

float Handy::NlerpLite(float startVal, float endVal, float nlerp) {
    // The curve slightly overshoots both ends, about -0.021 at 0 and 1.0005 at 1, and the clamp in
    // Lerp trims this to exactly 0 and 1.
    return Lerp(startVal, endVal, 1.945f - 2.f / ((nlerp + 0.925f) * 1.1f));
}

float Handy::NlerpMedium(float startVal, float endVal, float nlerp) {
    // Rises faster than NlerpLite: at nlerp 0.5 the weight is about 0.79 against 0.67.
    return Lerp(startVal, endVal, 1.3f - 2.f / ((nlerp + 0.34f) * 4.7f));
}

float Handy::NlerpHard(float startVal, float endVal, float nlerp) {
    // Clamping nlerp first keeps the divisor at 1.68 or more, so it cannot reach zero. At 0.5 the
    // weight is about 0.81.
    return Lerp(startVal, endVal, 1.24f - 2.f / ((std::clamp(nlerp, 0.f, 1.f) + 0.28f) * 6.f));
}

// ---- Random draws

bool Handy::RandomBool() { return engine::Random::Range(0, 2) != 0; }
bool Handy::GetRandom(float percent) { return engine::Random::Range(0.f, 100.f) <= percent; }
int32_t Handy::RandomSign() { return engine::Random::Range(0, 2) != 0 ? 1 : -1; }
float Handy::RandomDegrees() { return engine::Random::Range(0.f, 360.f); }

engine::Vector2 Handy::RandomSquarePoint(const engine::Vector2& extents) {
    return RandomSquarePoint(engine::Vector2(0.f), extents);
}

engine::Vector2 Handy::RandomSquarePoint(const engine::Vector2& center, const engine::Vector2& extents) {
    const float x = engine::Random::Range(center.x - extents.x, center.x + extents.x);
    const float y = engine::Random::Range(center.y - extents.y, center.y + extents.y);
    return {x, y};
}

engine::Vector2 Handy::RandomCirclePoint(float radius) { return RandomCirclePoint(engine::Vector2(0.f), radius); }

engine::Vector2 Handy::RandomCirclePoint(const engine::Vector2& center, float radius) {
    const float angle = engine::Random::Range(0.f, 360.f);
    // An even spread of distances puts as many points in the inner half of the radius as in the
    // outer half, though the inner half is only a quarter of the area.
    const float distance = engine::Random::Range(0.f, radius);
    return MakeVector2(center, distance, angle);
}

std::vector<int32_t> Handy::GetRandomIndexes(int32_t count, int32_t nums) {
    std::vector<int32_t> pool;
    for (int32_t i = 0; i < count; ++i) pool.push_back(i);
    std::vector<int32_t> picked;
    // Capping at count keeps the pool from running empty during the draws. A negative nums or
    // count gives an empty result.
    const int32_t n = std::min(nums, count);
    for (int32_t i = 0; i < n; ++i) picked.push_back(ListExt::ExtractRandomly(pool));
    return picked;
}

int32_t Handy::ExtractIntRandomly(float number) {
    const float truncated = std::trunc(number);
    const int32_t whole = ValueExt::TruncInt(truncated);
    // 2.75 gives whole 2 and percent 75, so a draw below 75 returns 3. For -2.75 percent is -75,
    // which no draw is below.
    const int32_t percent = ValueExt::TruncInt((number - truncated) * 100.f);
    // One draw is used even when the number has no fraction.
    const bool extra = engine::Random::Range(0, 100) < percent;
    // The INT32_MAX test prevents signed overflow in the addition.
    return extra && whole < INT32_MAX ? whole + 1 : whole;
}

// ---- Grids

int32_t Handy::GridNumber(const GridPosition& gridPos, int32_t maxColumns) {
    return GridNumber(gridPos.row, gridPos.column, maxColumns);
}

// Counts from zero: row 2, column 3 in a grid of 5 columns is 13.
int32_t Handy::GridNumber(int32_t row, int32_t column, int32_t maxColumns) { return row * maxColumns + column; }

} // namespace toolkit
