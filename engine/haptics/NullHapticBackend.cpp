#include "engine/haptics/NullHapticBackend.h"

#include "engine/audio/CueSequence.h"

namespace engine {

void NullHapticBackend::Pulse(HapticType type) { pulses_.push_back({type, CueSequence::Next()}); }

} // namespace engine
