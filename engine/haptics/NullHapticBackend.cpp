/*
 * Keeps pulses in arrival order, each stamped with the next CueSequence number, within a fixed
 * bound.
 */
#include "engine/haptics/NullHapticBackend.h"

#include "engine/audio/CueSequence.h"

namespace engine {

void NullHapticBackend::Pulse(HapticType type) {
    // At 4096 records the oldest 2048 go, so the push below leaves 2049.
    if (pulses_.size() >= kMaxKept) pulses_.erase(pulses_.begin(), pulses_.begin() + kMaxKept / 2);
    pulses_.push_back({type, CueSequence::Next()});
}

} // namespace engine
