/*
 * Maps each haptic kind to a fixed two-motor rumble and plays it on one open controller. The
 * controller is checked at every pulse instead of through connect events, so a lost one is
 * replaced at the next pulse.
 */
#include "engine/platform/SdlHapticBackend.h"

namespace engine {

std::unique_ptr<SdlHapticBackend> SdlHapticBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    return std::unique_ptr<SdlHapticBackend>(new SdlHapticBackend());
}

SdlHapticBackend::~SdlHapticBackend() {
    // The handle has to be closed while the subsystem that owns it is still running.
    if (controller_) SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHapticBackend::Rumble SdlHapticBackend::RumbleFor(HapticType type) {
    switch (type) {
    case HapticType::LightImpact: return {0x2000, 0x5000, 40};
    case HapticType::MediumImpact: return {0x6000, 0x9000, 70};
    case HapticType::HeavyImpact: return {0xC000, 0xFFFF, 110};
    case HapticType::Success: return {0x4000, 0xB000, 220};
    }
    return {0, 0, 0};
}

SDL_GameController* SdlHapticBackend::Controller() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    // An unplugged controller still holds an open handle, which is released before the search.
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // A controller that fails to open is passed over for the next.
        if ((controller_ = SDL_GameControllerOpen(i))) break;
    }
    return controller_;
}

void SdlHapticBackend::Pulse(HapticType type) {
    SDL_GameController* c = Controller();
    if (!c) return;
    const Rumble r = RumbleFor(type);
    SDL_GameControllerRumble(c, r.low, r.high, r.ms);
}

} // namespace engine
