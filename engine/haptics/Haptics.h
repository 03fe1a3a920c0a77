#pragma once
#include "engine/haptics/HapticBackend.h"
#include "engine/haptics/HapticType.h"

namespace engine {

// The game's entry point for haptic pulses.
class Haptics {
public:
    // Sends one pulse to the current backend; does nothing when there is none.
    static void Play(HapticType type);
};

} // namespace engine
