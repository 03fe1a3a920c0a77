#pragma once

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time) of the
// curve as it arrives at the key (in) and leaves it (out); an infinite tangent makes
// the segment on that side hold its left key's value (a step).
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }

    bool operator==(const Keyframe&) const = default;
};

} // namespace engine
