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
// skinned mesh. Held still while the enemy is frozen, so the kinematic bodies of its
// limbs can sleep until its wave is played; switched off when the enemy falls, so the
// ragdoll takes over.
class EnemyBody : public toolkit::MonoValues {
public:
    void Awake() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    void Freeze();  // the pose held where it stands; the animator's clock waits
    void Thaw();    // the pose moves again, from where it was held
    void Failed();  // the animation controller off for good
    bool frozen() const { return frozen_; }

    engine::Animator* animator() const { return animator_.get(); }

    engine::Ref<engine::SkinnedMeshRenderer> SkinnedMR;

private:
    engine::Ref<engine::Animator> animator_;
    bool frozen_ = false;
};

} // namespace game
