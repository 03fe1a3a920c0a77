#pragma once
#include <cstdint>

namespace engine {

// A process-wide running number handed to every recorded sound and haptic pulse by the
// null backends, so tests can tell in which order a sound and a pulse were requested.
class CueSequence {
public:
    static uint64_t Next() { return ++last_; }

private:
    inline static uint64_t last_ = 0;
};

} // namespace engine
