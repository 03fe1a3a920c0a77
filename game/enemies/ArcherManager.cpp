/*
 * Links an archer to the fortress fragment under its feet and to its shooting loop. Start looks
 * for the fragment and subscribes to its breaking away, which leads through MakeFail to
 * ZeroHealth, where the shot is revoked. Activation starts the loop.
 */
#include "game/enemies/ArcherManager.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/ArcherShoot.h"
#include "game/hover/FortressFragment.h"
#include "game/items/Island.h"

namespace game {

SKY_COMPONENT(ArcherManager, EnemyManager);

void ArcherManager::Awake() {
    EnemyManager::Awake();
    shoot.Reset(GetComponent<ArcherShoot>());
}

void ArcherManager::Start() {
    EnemyManager::Start();
    FindGround();
}

void ArcherManager::ConnectToIsland() {
    if (Island* island = MainIsland.get()) island->Archers.emplace_back(this);
}

void ArcherManager::RemoveFromIsland() {
    if (Island* island = MainIsland.get())
        std::erase_if(island->Archers, [this](const engine::Ref<ArcherManager>& r) { return r.get() == this; });
    // Runs even without an island, so the subscription to the fragment is dropped either way.
    LeaveGround();
}

void ArcherManager::FindGround() {
    LeaveGround();
    // Starting 0.5 above the feet with length 1, the ray reaches 0.5 below them.
    const engine::Vector3 origin = Position() + engine::Vector3(0.f, kGroundRayLift, 0.f);
    const uint32_t mask = engine::LayerMask::GetMask({"Fortress", "Inactive"});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, engine::Vector3(0.f, -1.f, 0.f), kGroundRayLength, mask, &hit)) return;
    engine::Collider* collider = hit.collider.get();
    FortressFragment* fragment = collider ? collider->gameObject().GetComponent<FortressFragment>() : nullptr;
    if (!fragment) return;
    Ground.Reset(fragment);
    // MakeFail ignores an enemy that is not yet activated, so a fragment breaking away earlier
    // does not knock the archer down.
    groundDetached_ = fragment->WasDetached.Subscribe(static_cast<EnemyManager*>(this), &EnemyManager::MakeFail);
}

void ArcherManager::LeaveGround() {
    groundDetached_.Reset();
    Ground.Reset();
}

void ArcherManager::ZeroHealth() {
    EnemyManager::ZeroHealth();
    if (ArcherShoot* s = shoot.get()) s->RevokeShoot();
}

void ArcherManager::Activate() {
    // Tested again here because the base's early return would not stop a second call from
    // restarting the loop.
    if (IsActivated || onRemove()) return;
    EnemyManager::Activate();
    if (ArcherShoot* s = shoot.get()) s->PrepareAndShoot();
}

} // namespace game
