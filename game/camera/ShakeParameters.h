#pragma once
#include <cstdint>

#include "game/camera/ShakeMovement.h"

namespace game {

// One shake: the value it moves, how far (world units or degrees), how fast (per second)
// and over how many half-swings the amplitude decays to nothing.
struct ShakeParameters {
    ShakeParameters() = default;
    ShakeParameters(ShakeMovement movement_, float amplitude_, float speed_, int32_t periods_)
        : movement(movement_), amplitude(amplitude_), speed(speed_), periods(periods_) {}

    static ShakeParameters Default() { return {}; }

    // The amplitude lost at each turn; infinite or undefined for 0 periods.
    float Damp() const { return amplitude / static_cast<float>(periods); }
    // Amplitude and speed scaled by `value`, periods rounded up.
    ShakeParameters MultiplyBy(float value) const;

    template <class V>
    void Fields(V& v) {
        v("movement", movement);
        v("amplitude", amplitude);
        v("speed", speed);
        v("periods", periods);
    }

    bool operator==(const ShakeParameters&) const = default;

    ShakeMovement movement;
    float amplitude = 0.f;
    float speed = 0.f;
    int32_t periods = 0;
};

} // namespace game
