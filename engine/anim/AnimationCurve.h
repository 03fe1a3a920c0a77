#pragma once
#include "engine/anim/Keyframe.h"

#include <vector>

namespace engine {

// A curve drawn by designers (volume over distance, for instance): keys joined by cubic
// Hermite segments whose end slopes are the keys' tangents. Before the first key and
// after the last the curve holds the end values; an empty curve is 0 everywhere.
class AnimationCurve {
public:
    // Creation.
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);
    // A straight line from (t0, v0) to (t1, v1); the keys are put in time order, and a
    // zero-length span gives the constant v0.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // `value` from t0 to t1 (and, clamped, everywhere).
    static AnimationCurve Constant(float t0, float t1, float value);

    // Evaluation. Keys need not be in time order (data may list them in any order).
    float Evaluate(float t) const;

    // Editing. Inserts in time order and returns the key's index, or -1 (nothing added)
    // when a key already sits at that time. AddKey(time, value) adds a flat key.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
    }

    std::vector<Keyframe> keys;

private:
    static float EvaluateSorted(const std::vector<Keyframe>& k, float t);
};

} // namespace engine
