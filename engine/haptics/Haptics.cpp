/*
 * Hands a pulse to whichever backend is current at the moment of the call.
 */
#include "engine/haptics/Haptics.h"

namespace engine {

void Haptics::Play(HapticType type) {
    if (HapticBackend* backend = HapticBackend::Current()) backend->Pulse(type);
}

} // namespace engine
