#pragma once
#include <cstdint>

namespace engine {

// The engine's random source. One generator per process, reseeded by each world
// (`--seed N`), so headless runs and tests are reproducible.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();

    // Uniform float in the closed interval [a, b] (either order).
    static float Range(float a, float b);
    // Uniform integer in the half-open interval [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Uniform float in [0, 1].
    static float Value();

private:
    static uint64_t Next();
};

} // namespace engine
