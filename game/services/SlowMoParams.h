#pragma once

namespace game {

// A slow-motion step: the time scale to reach and how long the change takes.
struct SlowMoParams {
    float timeC = 1.f;
    float duration = 0.f;

    SlowMoParams() = default;
    SlowMoParams(float _timeC, float _duration) : timeC(_timeC), duration(_duration) {}

    template <class V>
    void Fields(V& v) {
        v("timeC", timeC);
        v("duration", duration);
    }
};

} // namespace game
