#pragma once
#include <cstdint>

#include "engine/core/WorldLocal.h"

namespace engine {

// A running number (one per world) handed to every recorded sound and haptic pulse by
// the null backends, so tests can tell in which order a sound and a pulse were requested.
class CueSequence {
public:
    static uint64_t Next() { return ++Local<Last>().value; }

private:
    struct Last {
        uint64_t value = 0;
    };
};

} // namespace engine
