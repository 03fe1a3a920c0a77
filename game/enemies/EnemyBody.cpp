/*
 * Looks up an enemy's animator and skinned mesh, and switches the animator off and on. Freeze and
 * Thaw form a reversible pair through frozen_, while Failed switches it off for good as far as
 * Thaw is concerned.
 */
#include "game/enemies/EnemyBody.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace game {

SKY_COMPONENT(EnemyBody, toolkit::MonoValues);

void EnemyBody::Awake() {
    animator_.Reset(GetComponent<engine::Animator>());
    SkinnedMR.Reset(GetComponentInChildren<engine::SkinnedMeshRenderer>());
}

void EnemyBody::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::Animator>()) faults.push_back("an enemy body needs an Animator on its object");
    if (!GetComponentInChildren<engine::SkinnedMeshRenderer>())
        faults.push_back("an enemy body needs a SkinnedMeshRenderer in its hierarchy");
}

void EnemyBody::Freeze() {
    engine::Animator* a = animator_.get();
    // An animator that is already off is not marked frozen, so Thaw will not switch on something
    // that Freeze did not stop.
    if (frozen_ || !a || !a->enabled()) return;
    frozen_ = true;
    a->SetEnabled(false);
}

void EnemyBody::Thaw() {
    if (!frozen_) return;
    frozen_ = false;
    if (engine::Animator* a = animator_.get()) a->SetEnabled(true);
}

void EnemyBody::Failed() {
    // Clearing the flag makes a later Thaw do nothing, so a failed enemy's animation stays
    // stopped.
    frozen_ = false;
    if (engine::Animator* a = animator_.get()) a->SetEnabled(false);
}

} // namespace game
