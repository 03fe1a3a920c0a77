#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class HoverObject;

// A person's limits on the autoplayer, by its skill (0 < skill <= 1; at 1 there are
// none): a new target is noticed after a reaction time (and maybe a pause) and aimed at
// with an error drawn once per target, which shrinks as the beam is seen to miss; the
// throw line is held more loosely and the finger moves slower. Its own random source,
// seeded apart from the game's, draws the errors, so a skilled and an unskilled run see
// the same game.
class HumanLimits {
public:
    // At skill 0; a skill S takes (1 - S) of each.
    static constexpr float kReaction = 0.9f;    // seconds from seeing a new target to acting on it
    static constexpr float kAimError = 1.6f;    // world units the aim is off the target, at most
    static constexpr float kThrowSlack = 9.f;   // extra degrees off the throw line accepted
    static constexpr float kSlowFinger = 0.6f;  // share of the finger's speed lost
    static constexpr float kHesitation = 0.35f; // chance of pausing before a new target
    static constexpr float kPause = 1.2f;       // seconds such a pause lasts, at most
    static constexpr float kCorrection = 1.5f;  // seconds over which a miss is mostly corrected

    HumanLimits(float skill, uint64_t seed);

    float skill() const { return skill_; }
    // True once `target` (or the fortress) has been noticed; a new one starts the wait.
    bool Noticed(const HoverObject* target, bool fortress);
    // Still reacting to `target`: a person does not drop a target before acting on it.
    bool Reacting(const HoverObject* target) const;
    // Where the aim at `point` actually goes.
    engine::Vector3 Miss(const engine::Vector3& point) const;
    // Degrees off the throw line accepted beyond `tolerance`.
    float ThrowTolerance(float tolerance) const { return tolerance + kThrowSlack * (1.f - skill_); }
    // The share of the finger's speed left.
    float FingerSpeed() const { return 1.f - kSlowFinger * (1.f - skill_); }

private:
    float Unit();  // 0..1 from the player's own random source

    float skill_ = 1.f;
    std::mt19937_64 random_;
    engine::Ref<HoverObject> noticing_;  // the target being noticed
    bool noticingFortress_ = false;
    float noticedAt_ = 0.f;
    engine::Vector3 aimError_{0.f};
};

} // namespace game
