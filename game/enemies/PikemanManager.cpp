/*
 * Keeps a pikeman listed on its island and switches its run on and off through OnAttack, which the
 * attack and check components poll.
 */
#include "game/enemies/PikemanManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "game/enemies/EnemyBody.h"
#include "game/items/Island.h"

namespace game {

SKY_COMPONENT(PikemanManager, EnemyManager);

PikemanManager::PikemanManager() : runHash(engine::Animator::StringToHash("Run")) {}

void PikemanManager::ConnectToIsland() {
    if (Island* island = MainIsland.get()) island->Pikemans.emplace_back(this);
}

void PikemanManager::RemoveFromIsland() {
    if (Island* island = MainIsland.get())
        std::erase_if(island->Pikemans, [this](const engine::Ref<PikemanManager>& r) { return r.get() == this; });
}

void PikemanManager::ZeroHealth() {
    EnemyManager::ZeroHealth();
    // Ends both the chase and the fail test, since each reads this flag every frame.
    OnAttack = false;
}

void PikemanManager::Activate() {
    // A second call, or one during removal, must not restart the run or set the trigger again.
    if (IsActivated || onRemove() || OnAttack) return;
    EnemyManager::Activate();
    OnAttack = true;
    if (EnemyBody* body = Body.get())
        if (engine::Animator* animator = body->animator()) animator->SetTrigger(runHash);
}

} // namespace game
