/*
 * Throws a released object by accelerating its bodies in every physics step for a limited time.
 * MakePush fixes the start time and the direction, and FixedUpdate applies the force until OnPush
 * turns false, then leaves the list. A collision shortens or extends the push by moving the start
 * time, so OnPush stays the single test for whether it runs.
 */
#include "game/hover/HoverPush.h"

#include <glm/geometric.hpp>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/HoverParameters.h"
#include "game/hover/HoverObject.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_COMPONENT(HoverPush, toolkit::MonoValues);

void HoverPush::Awake() {
    if (!manager) manager.Reset(GetComponent<HoverObject>());
    const auto found = toolkit::GameObjectExt::GetAllChildren(&gameObject(), "pelvis");
    pelvis.Reset(found.empty() ? nullptr : found.front());
}

void HoverPush::MakePush(const engine::Vector3& target) {
    if (OnPush()) return;
    pushTime = engine::Time::time();
    WantHooks(kFixedUpdateHook, true);
    // An object with a ragdoll is aimed from its pelvis; otherwise the first body's place is used,
    // and this object's own position without a manager.
    const engine::Vector3 origin = pelvis ? pelvis->transform().position() : manager ? manager->BodyPosition() : Position();
    const engine::Vector3 d = target - origin;
    // A target on the origin gives no direction: the push then runs without force.
    if (glm::length(d) > 1e-6f)
        pushDirection = glm::normalize(d);
    else
        pushDirection.reset();
}

void HoverPush::FixedUpdate() {
    if (!pushTime || !pushDirection || !OnPush()) {
        WantHooks(kFixedUpdateHook, false);
        return;
    }
    // Applied as an acceleration, so light and heavy bodies gain speed alike.
    const engine::Vector3 a = *pushDirection * force();
    for (const auto& ref : rigbodies())
        if (engine::Rigidbody* rb = ref.get()) rb->AddForce(a, engine::ForceMode::Acceleration);
}

void HoverPush::OnCollisionEnter(const engine::Collision&) {
    // Shifts the start so that exactly extra() seconds remain. With prolong 2 and extra 0.5, a hit
    // at time 10 sets the start to 8.5, and the push ends at 10.5.
    if (OnPush()) pushTime = engine::Time::time() - prolong() + extra();
}

bool HoverPush::OnPush() const { return pushTime && engine::Time::time() - *pushTime <= prolong(); }

float HoverPush::force() const { return manager ? manager->customPs().pushForce : 0.f; }

const std::vector<engine::Ref<engine::Rigidbody>>& HoverPush::rigbodies() const {
    return HoverObject::BodiesOf(manager.get());
}

float HoverPush::prolong() const { return manager ? manager->allParams().pushProlong : 0.f; }

float HoverPush::extra() const { return manager ? manager->allParams().pushExtra : 0.f; }

} // namespace game
