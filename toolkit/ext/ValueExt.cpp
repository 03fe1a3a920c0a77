/*
 * Wraps arithmetic, rounding, interpolation and random choices as functions on a single number.
 * Conversions from float to int go through one saturating helper, and interpolation is forwarded
 * to Handy with its arguments reordered.
 */
#include "toolkit/ext/ValueExt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "toolkit/ext/Handy.h"

namespace toolkit {

namespace {
// A float already rounded to a whole number, as an int; out-of-range values keep their sign.
int32_t SaturatedInt(float whole) {
    // NaN fails both range comparisons below and would reach the cast, where the conversion is
    // undefined.
    if (std::isnan(whole)) return 0;
    // INT32_MAX has no exact float, so the upper test uses 2^31 itself. The lower bound -2^31 is
    // exact and fits an int, so only values below it are replaced.
    if (whole >= 2147483648.f) return INT32_MAX;
    if (whole < -2147483648.f) return INT32_MIN;
    return static_cast<int32_t>(whole);
}
} // namespace

engine::Vector2 ValueExt::Vector2(float f) { return engine::Vector2(f); }
engine::Vector3 ValueExt::Vector3(float f) { return engine::Vector3(f); }

bool ValueExt::IsInfinite(float f) { return std::isinf(f); }
bool ValueExt::IsNaN(float f) { return std::isnan(f); }

float ValueExt::DTimed(float f) { return f * engine::Time::deltaTime(); }
int32_t ValueExt::Abs(int32_t n) { return std::abs(n); }
float ValueExt::Abs(float f) { return std::fabs(f); }
double ValueExt::Abs(double d) { return std::fabs(d); }
float ValueExt::Pow(float f, float p) { return std::pow(f, p); }
float ValueExt::Sqrt(float f) { return std::sqrt(f); }
int32_t ValueExt::Clamp(int32_t n, int32_t min, int32_t max) { return n < min ? min : (n > max ? max : n); }
// NaN fails both comparisons and is returned unchanged.
float ValueExt::Clamp(float f, float min, float max) { return f < min ? min : (f > max ? max : f); }
float ValueExt::Clamp01(float f) { return Clamp(f, 0.f, 1.f); }

// The end comes first here and the start last, while Handy takes start, end, value.
float ValueExt::Lerp(float end, float value, float start) { return Handy::Lerp(start, end, value); }
float ValueExt::Lerp(int32_t end, float value, int32_t start) {
    return Handy::Lerp(static_cast<float>(start), static_cast<float>(end), value);
}
float ValueExt::ILerp(float end, float value, float start) { return Handy::InverseLerp(start, end, value); }
float ValueExt::ILerp(int32_t end, int32_t value, int32_t start) {
    return Handy::InverseLerp(start, end, static_cast<float>(value));
}
// The inverse fraction counted from the other end: where ILerp gives 0.25, this gives 0.75.
float ValueExt::IRLerp(float end, float value, float start) { return 1.f - ILerp(end, value, start); }
float ValueExt::IRLerp(int32_t end, int32_t value, int32_t start) { return 1.f - ILerp(end, value, start); }

float ValueExt::NormalizedDegs(float f) { return Handy::NormalizedAngle(f); }

float ValueExt::Ceil(float f) { return std::ceil(f); }
float ValueExt::Floor(float f) { return std::floor(f); }
int32_t ValueExt::CeilInt(float f) { return SaturatedInt(std::ceil(f)); }
int32_t ValueExt::FloorInt(float f) { return SaturatedInt(std::floor(f)); }
// Rounds away from zero by working on the magnitude and restoring the sign: -1.2 becomes 1.2, then
// 2, then -2, where Ceil would give -1.
float ValueExt::VCeil(float f) { return std::ceil(std::fabs(f)) * static_cast<float>(Sign(f)); }
int32_t ValueExt::VCeilInt(float f) { return SaturatedInt(VCeil(f)); }
// nearbyint under the default rounding mode sends halves to the even neighbour.
float ValueExt::Round(float f) { return std::nearbyint(f); }
int32_t ValueExt::RoundInt(float f) { return SaturatedInt(std::nearbyint(f)); }
int32_t ValueExt::TruncInt(float f) { return SaturatedInt(std::trunc(f)); }

float ValueExt::Random(float f) { return engine::Random::Range(0.f, f); }
int32_t ValueExt::GetRandomInt(float f) { return Handy::ExtractIntRandomly(f); }

} // namespace toolkit
