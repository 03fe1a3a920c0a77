#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

// The animated body of an enemy, on its child "Body": the animation controller and the
// skinned mesh. Switched off when the enemy falls, so the ragdoll takes over.
class EnemyBody : public toolkit::MonoValues {
public:
    void Awake() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    void Failed();  // the animation controller off

    engine::Animator* animator() const { return animator_.get(); }

    engine::Ref<engine::SkinnedMeshRenderer> SkinnedMR;

private:
    engine::Ref<engine::Animator> animator_;
};

} // namespace game
