#pragma once
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class Animator;
}

namespace game {

// Sits on the player's "Body" child and holds the character's animation controller.
class PlayerBody : public toolkit::MonoValues {
public:
    void Awake() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    engine::Ref<engine::Animator> animator;
};

} // namespace game
