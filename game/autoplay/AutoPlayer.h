#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/InputSource.h"
#include "game/autoplay/AutoChoice.h"
#include "game/autoplay/AutoFinger.h"
#include "game/autoplay/HumanLimits.h"

namespace game {

struct AutoView;

// A built-in player for unattended runs. It plays through the pointer only, like a
// finger: it presses, drags and lifts, and it only looks at the game (where the
// enemies, arrows, props and the fortress are, what the hand and the beam are doing);
// it never calls an operation of the game.
//
// Its play: drag the beam onto the most pressing target (a pikeman about to arrive, an
// arrow in flight, an archer; on the last wave, once the enemies are down, anything it
// can lift) and hold it there until the target is lifted; then swing the aim so that the
// lifted object, once released, flies at the next enemy or at the fortress, and lift the
// finger. Aiming is worked out from the pivot's angles and the drag speeds, so each
// frame's drag is what turns the pivot to the wanted angles.
//
// Its parts: what it sees (AutoView), what it goes for (AutoChoice), a person's limits
// by its skill (HumanLimits) and the finger (AutoFinger); this class runs the phases of a
// grab and a throw.
class AutoPlayer : public engine::InputSource {
public:
    explicit AutoPlayer(float skill = 1.f, uint64_t seed = 1);

    void Poll(std::vector<engine::PointerEvent>& out) override;
    float skill() const { return human_.skill(); }

    enum class Phase { Up, Grab, Throw, Rest };
    Phase phase() const { return phase_; }
    // Counters for tests and the log.
    int presses() const { return finger_.presses(); }
    int throws() const { return throws_; }

    // Tuning of the phases (not of the game).
    static constexpr float kThrowTolerance = 2.f;  // degrees off the wanted throw line
    static constexpr float kRestTime = 0.12f;      // seconds between a release and the next press
    static constexpr float kReadyCharge = 0.9f;    // charge at which a lifted object is thrown
    static constexpr float kSettledSpeed = 1.5f;   // speed under which a lifted object has settled
    static constexpr float kThrowTimeout = 0.8f;   // seconds to line up a throw
    static constexpr float kFadeMargin = 0.08f;    // charge above the hover threshold that throws at once

private:
    using Target = AutoChoice::Target;

    void Rest(float now);
    // Lets go of the lifted objects and rests before the next grab.
    void Throw(std::vector<engine::PointerEvent>& out);
    void GrabStep(const AutoView& v, std::vector<engine::PointerEvent>& out);
    void ThrowStep(const AutoView& v, std::vector<engine::PointerEvent>& out);

    AutoChoice choice_;
    HumanLimits human_;
    AutoFinger finger_;
    Phase phase_ = Phase::Up;
    float restUntil_ = 0.f;
    float throwSince_ = 0.f;
    Target grab_;
    Target throw_;
    std::optional<Target> pending_;  // the target a press is about to go for
    int throws_ = 0;
};

} // namespace game
