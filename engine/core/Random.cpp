#include "engine/core/Random.h"

#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
// The active world's sequence.
struct RandomState {
    uint64_t seed = 1;
    uint64_t state = 0x9E3779B97F4A7C15ull;
};
} // namespace

void Random::Seed(uint64_t seed) {
    RandomState& r = Local<RandomState>();
    r.seed = seed;
    r.state = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

uint64_t Random::CurrentSeed() { return Local<RandomState>().seed; }

// splitmix64: small, fast and the same on every platform, unlike std distributions.
uint64_t Random::Next() {
    uint64_t z = (Local<RandomState>().state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    const uint32_t bits = static_cast<uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Next() % span));
}

} // namespace engine
