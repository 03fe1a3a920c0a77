#pragma once
#include "engine/core/WorldLocal.h"
#include "engine/haptics/HapticType.h"

namespace engine {

// Where haptic pulses end up: a device backend in the game, the null backend in tests
// and headless runs. Called on the main thread only.
class HapticBackend {
public:
    virtual ~HapticBackend() {
        if (current_ == this) current_ = nullptr;
    }

    // Plays one pulse of the given kind and returns at once.
    virtual void Pulse(HapticType type) = 0;

    // The backend pulses are sent to; not owned, may be null (then nothing is felt).
    // Each world has its own; a backend destroyed while current clears the pointer.
    static HapticBackend* Current() { return current_; }
    static void SetCurrent(HapticBackend* backend) { current_ = backend; }

private:
    inline static WorldPointer<HapticBackend> current_;
};

} // namespace engine
