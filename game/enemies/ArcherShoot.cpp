/*
 * Drives the archer's shots as a chain in which each step schedules the next. PrepareAndShoot
 * turns the archer and StartShoot sets a time that Update waits for; MakeShoot, SpawnArrow,
 * ShootArrow and EndShoot then follow by delayed calls, and EndShoot sets the next time. OnShoot
 * marks a running chain, and a fallen archer starts no new one.
 */
#include "game/enemies/ArcherShoot.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/enemies/ArcherManager.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/ArrowSpawn.h"
#include "game/enemies/EnemyBody.h"
#include "game/core/Fast.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_COMPONENT(ArcherShoot, toolkit::MonoValues);

ArcherShoot::ArcherShoot() : shootHash(engine::Animator::StringToHash("Shoot")) {}

void ArcherShoot::Awake() {
    manager.Reset(GetComponent<ArcherManager>());
    spawn.Reset(toolkit::GameObjectExt::FindFirstInHierarchy<ArrowSpawn>(&gameObject()));
}

void ArcherShoot::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!gameObject().GetComponentInChildren<ArrowSpawn>())
        faults.push_back("an archer needs an ArrowSpawn in its hierarchy to shoot");
}

void ArcherShoot::Update() {
    // nextShoot keeps its past time during a shot, so OnShoot is what stops a new shot from
    // starting every frame.
    if (!IsDown() && !OnShoot && nextShoot && engine::Time::time() >= *nextShoot) MakeShoot();
}

// A missing manager counts as down, so such an archer never starts a shot.
bool ArcherShoot::IsDown() const { return !manager || manager->IsFailed; }

bool ArcherShoot::CanShoot() const { return !IsDown() && !OnShoot; }

// ---------------------------------------------------------------------------------
// The loop

void ArcherShoot::PrepareAndShoot() {
    // Ends a turn still running, so that its completion does not also schedule a shot.
    turnTw.Kill();
    const toolkit::MonoValues* player = Fast::playerRoot();
    if (!player) {
        StartShoot();
        return;
    }
    engine::Ref<ArcherShoot> self(this);
    turnTw = engine::TransformTweens::DOLookAt(transform(), player->Position(), rotateTime, engine::AxisConstraint::Y)
                 .OnComplete([self] {
                     if (self) self->StartShoot();
                 });
}

void ArcherShoot::StartShoot() {
    if (CanShoot()) nextShoot = engine::Time::time() + shootDelay.Random();
}

void ArcherShoot::MakeShoot() {
    OnShoot = true;
    if (manager && manager->Body)
        if (engine::Animator* animator = manager->Body->animator()) animator->SetTrigger(shootHash);
    // With the default delays the arrow appears at 0.3 s, leaves at 0.7 s and the shot ends at 1.0
    // s, before the next random wait of 1 to 2 s.
    After(spawnDelay, &ArcherShoot::SpawnArrow);
}

void ArcherShoot::SpawnArrow() {
    if (ArrowSpawn* s = spawn.get()) s->SpawnArrow();
    After(throwDelay, &ArcherShoot::ShootArrow);
}

void ArcherShoot::ShootArrow() {
    if (ArrowSpawn* s = spawn.get()) s->ReleaseArrow();
    After(endDelay, &ArcherShoot::EndShoot);
}

void ArcherShoot::EndShoot() {
    // Must come first: CanShoot refuses while OnShoot is set, and StartShoot would then leave the
    // old, past time in place.
    OnShoot = false;
    StartShoot();
}

void ArcherShoot::RevokeShoot() {
    nextShoot.reset();
    turnTw.Kill();
    engine::TransformTweens::Kill(*this);
    // Only an arrow still held is removed; ReleaseArrow has already let go of one in flight.
    if (ArrowSpawn* s = spawn.get())
        if (ArrowManager* arrow = s->Arrow.get()) engine::Component::Destroy(arrow);
}

void ArcherShoot::After(float delay, void (ArcherShoot::*step)()) {
    engine::TweenManager* tweens = engine::TweenManager::Current();
    if (!tweens) return;
    // The step runs through a handle, so a call that comes due after this component is gone does
    // nothing.
    engine::Ref<ArcherShoot> self(this);
    tweens->DelayedCall(delay, [self, step] {
        if (ArcherShoot* s = self.get()) (s->*step)();
    }, true);
}

} // namespace game
