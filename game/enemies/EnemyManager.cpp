/*
 * Moves an enemy from frozen to active to ragdoll. Activate opens it to the beam and thaws it;
 * both contact hooks feed CollidedWith, which filters the contact and calls MakeFail. Every
 * knock-down ends in ZeroHealth, which hands the limbs to physics and raises KnockedDown. Two
 * private members set around those calls let ZeroHealth work out the cause.
 */
#include "game/enemies/EnemyManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/EnemyWave.h"
#include "game/core/Fast.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_ABSTRACT_COMPONENT(EnemyManager, HoverObject);

using toolkit::GameObjectExt;

engine::WorldEvent<EnemyManager&, EnemyManager::DownCause, engine::Collider*> EnemyManager::KnockedDown;

// ---------------------------------------------------------------------------------
// Creation

void EnemyManager::Awake() {
    HoverObject::Awake();
    // Limbs stay on their joints however hard the ragdoll is thrown.
    for (engine::CharacterJoint* j : GameObjectExt::FindInHierarchy<engine::CharacterJoint>(&gameObject()))
        j->SetEnableProjection(true);
}

void EnemyManager::LoadElements() {
    HoverObject::LoadElements();
    wave.Reset(GetComponent<EnemyWave>());
    parcls.Reset(GameObjectExt::FindFirstInHierarchy<EnemyParticles>(&gameObject()));
    engine::SceneObject* body = gameObject().FindChild(kBodyName);
    // Without a "Body" child the reference stays empty, and the steps that use it skip that part.
    Body.Reset(body ? body->GetComponent<EnemyBody>() : nullptr);
    Trigger.Reset(GetComponent<engine::Collider>());
}

void EnemyManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    const engine::SceneObject* body = gameObject().FindChild(kBodyName);
    if (!body || !body->GetComponent<EnemyBody>())
        faults.push_back("an enemy needs a child \"Body\" with an EnemyBody (ArcherBody, PikemanBody)");
    if (!GetComponent<EnemyWave>()) faults.push_back("an enemy needs an EnemyWave on its object");
    if (!gameObject().GetComponentInChildren<EnemyParticles>())
        faults.push_back("an enemy needs an EnemyParticles in its hierarchy");
    if (!GetComponent<engine::Collider>()) faults.push_back("an enemy needs a trigger collider on its object");
}

const CustomHover& EnemyManager::customPs() const { return allParams().enemyParams; }

// ---------------------------------------------------------------------------------
// Activation and knock-down

void EnemyManager::Activate() {
    // A repeated call, or one made during removal, does nothing, so the thaw and the burst run
    // once.
    if (IsActivated || onRemove()) return;
    IsActivated = true;
    MakeHoverAvailable();
    if (EnemyWave* w = wave.get()) w->UnfreezeEnemy();
    if (EnemyParticles* p = parcls.get()) p->Play();
}

void EnemyManager::MakeFail() {
    // A frozen enemy cannot be struck down, and one already down is not knocked down again.
    if (IsFailed || !IsActivated) return;
    inMakeFail_ = true;
    // The call is virtual, so an archer's override also revokes its shot while the flag is set.
    ZeroHealth();
    inMakeFail_ = false;
}

void EnemyManager::ZeroHealth() {
    HoverObject::ZeroHealth();
    // Set before the limbs are loosened, so that the contacts they then make are ignored by
    // CollidedWith.
    IsFailed = true;
    gameObject().SetParent(nullptr, true);
    // The animation must stop before the bodies turn dynamic, or the pose would go on driving the
    // limbs against the physics.
    if (EnemyBody* body = Body.get()) body->Failed();
    if (engine::Collider* trigger = Trigger.get()) engine::Component::Destroy(trigger);
    // A body that is already gone is skipped; each remaining one starts to fall and to react to
    // forces.
    for (const auto& ref : RigBodies)
        if (engine::Rigidbody* rb = ref.get()) {
            rb->SetUseGravity(true);
            rb->SetKinematic(false);
        }
    // An arrow hit sets both members and gives Strike. A fragment breaking away under an archer
    // calls MakeFail with no collider and gives Other. ZeroHealth reached without MakeFail gives
    // Beam.
    const DownCause cause = !inMakeFail_ ? DownCause::Beam : struckBy_ ? DownCause::Strike : DownCause::Other;
    // Raised last, so listeners find the enemy already failed and its limbs loose. The collider is
    // null unless the cause is Strike.
    KnockedDown.Invoke(*this, cause, struckBy_);
}

// ---------------------------------------------------------------------------------
// Contacts

void EnemyManager::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) CollidedWith(*collision.collider);
}

void EnemyManager::OnTriggerEnter(engine::Collider& other) { CollidedWith(other); }

void EnemyManager::CollidedWith(engine::Collider& other) {
    if (IsFailed) return;
    engine::SceneObject* struck = &other.gameObject();
    const engine::SceneObject* top = GameObjectExt::FindTopParentObject(struck, failMask.value);
    if (top == &gameObject()) return;  // one of its own limbs
    if (!failMask.Contains(struck->layer())) return;
    // Only a dynamic body counts: scenery without a rigidbody, a held arrow or a standing enemy's
    // limbs, all of them kinematic, cannot knock an enemy down.
    const engine::Rigidbody* body = other.attachedRigidbody();
    if (!body || body->isKinematic()) return;
    // The raw pointer is kept only for the length of this call. Left set, it would make a later
    // MakeFail without a contact look like a strike.
    struckBy_ = &other;
    MakeFail();
    struckBy_ = nullptr;
}

} // namespace game
