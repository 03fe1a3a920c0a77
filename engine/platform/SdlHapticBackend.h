#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>

#include "engine/haptics/HapticBackend.h"

namespace engine {

// Pulses as game-controller rumble. The first attached controller is used, found
// again when one is plugged in later; without one a pulse does nothing.
class SdlHapticBackend : public HapticBackend {
public:
    struct Rumble {
        uint16_t low;   // strength of the low-frequency motor, 0..65535
        uint16_t high;  // strength of the high-frequency motor
        uint32_t ms;    // length
    };

    // Nothing when SDL's controller support cannot start.
    static std::unique_ptr<SdlHapticBackend> Open();
    ~SdlHapticBackend() override;

    void Pulse(HapticType type) override;
    // How each kind feels: light, medium and heavy impacts grow in strength and
    // length; success is a longer, rounder buzz.
    static Rumble RumbleFor(HapticType type);

private:
    SDL_GameController* controller_ = nullptr;

    SdlHapticBackend() = default;
    SDL_GameController* Controller();
};

} // namespace engine
