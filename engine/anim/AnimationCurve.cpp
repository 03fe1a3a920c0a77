/*
 * Builds keyframe curves and samples them with cubic Hermite interpolation. The key list is a
 * public field that may be filled in any order, so order is checked on use: Evaluate falls back to
 * a sorted copy, while AddKey sorts the list itself before inserting. Sorting compares time alone
 * and is stable, so keys of equal time stay in listed order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(), Earlier);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t1 < t0) {
        std::swap(t0, t1);
        std::swap(v0, v1);
    }
    // Must come before the slope, which would otherwise divide by zero.
    if (t1 == t0) return AnimationCurve({Keyframe{t0, v0, 0.f, 0.f}});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0.f, slope}, Keyframe{t1, v1, slope, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t1 < t0) std::swap(t0, t1);
    if (t1 == t0) return AnimationCurve({Keyframe{t0, value, 0.f, 0.f}});
    return AnimationCurve({Keyframe{t0, value, 0.f, 0.f}, Keyframe{t1, value, 0.f, 0.f}});
}

float AnimationCurve::Evaluate(float t) const {
    if (std::is_sorted(keys.begin(), keys.end(), Earlier)) return EvaluateSorted(keys, t);
    std::vector<Keyframe> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), Earlier);
    return EvaluateSorted(sorted, t);
}

float AnimationCurve::EvaluateSorted(const std::vector<Keyframe>& k, float t) {
    if (k.empty()) return 0.f;
    if (!(t > k.front().time)) return k.front().value;  // also catches a NaN time
    if (t >= k.back().time) return k.back().value;

    // First key strictly after t; the segment is [hi - 1, hi].
    auto hi = std::upper_bound(k.begin(), k.end(), t, [](float x, const Keyframe& key) { return x < key.time; });
    // The early returns leave a.time <= t < b.time, so both iterators are valid and dt is above
    // zero.
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    float dt = b.time - a.time;
    // An infinite slope would turn the weighted sum below into infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    float h10 = s3 - 2.f * s2 + s;
    float h01 = -2.f * s3 + 3.f * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time but s runs from 0 to 1, hence the factor dt. Linear(0, 0, 2,
    // 10) at t = 1 gives 1.25 + 5 - 1.25 = 5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::is_sorted(keys.begin(), keys.end(), Earlier)) std::stable_sort(keys.begin(), keys.end(), Earlier);
    auto at = std::lower_bound(keys.begin(), keys.end(), key, Earlier);
    if (at != keys.end() && at->time == key.time) return -1;
    // Taken before the insertion, which may invalidate the iterator.
    auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.f, 0.f}); }

} // namespace engine
