#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class Animator;
}

namespace game {

// Sits on the player's "Body" child and holds the character's animation controller.
// When the level is lost the character reacts: it stops running, jolts and falls back
// onto the ground (about its feet, its object's origin).
class PlayerBody : public toolkit::MonoValues {
public:
    void Awake() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    void LevelLost();  // on GameSession::LevelFailed

    template <class V>
    void Fields(V& v) {
        v("fallAngle", fallAngle);
        v("fallTime", fallTime);
    }

    engine::Ref<engine::Animator> animator;
    float fallAngle = -78.f;  // degrees about its right, backwards
    float fallTime = 0.55f;   // seconds

    bool fallen() const { return fallen_; }

private:
    bool fallen_ = false;
    engine::Subscription levelFailed_;
};

} // namespace game
