/*
 * Carries a hovering object into a box in front of the player and holds it there. StartHover
 * computes the box once and joins the physics updates; FixedUpdate then moves the first body
 * towards the nearest point of the box, and EndHover drops the box. The optional box is the whole
 * state: when it is empty, the next FixedUpdate leaves the list by itself.
 */
#include "game/hover/HoverFly.h"

#include <glm/geometric.hpp>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Fast.h"
#include "game/core/HoverParameters.h"
#include "game/hover/HoverObject.h"

namespace game {

SKY_COMPONENT(HoverFly, toolkit::MonoValues);

namespace {
const CustomHover kNoParams;
} // namespace

void HoverFly::Awake() {
    if (!manager) manager.Reset(GetComponent<HoverObject>());
}

void HoverFly::StartHover() {
    // Cleared first, so that without a player no box from an earlier hover stays in force.
    targetBox.reset();
    WantHooks(kFixedUpdateHook, true);
    const toolkit::MonoValues* player = Fast::playerRoot();
    if (!player || !manager) return;
    engine::Vector2 facing(player->transform().forward().x, player->transform().forward().z);
    // Looking straight up or down leaves no horizontal facing; take the world's forward.
    facing = glm::length(facing) > 1e-5f ? glm::normalize(facing) : engine::Vector2(0.f, 1.f);
    const toolkit::RangeF distance = distanceR();
    const toolkit::RangeF height = heightR();
    // The y of this 2D point is the world's z: a player at x 2, z 3, facing (0, 1) with a mean
    // distance of 5, gives (2, 8), and the 8 becomes the box centre's z.
    const engine::Vector2 c = player->PositionXZ() + facing * distance.Mean();
    const engine::Vector3 center(c.x, player->PositionY() + height.Mean(), c.y);
    // World axes, whatever way the player faces.
    const engine::Vector3 size(2.f * span(), height.Length(), distance.Length());
    targetBox = engine::Bounds(center, size);
}

void HoverFly::EndHover() { targetBox.reset(); }

void HoverFly::FixedUpdate() {
    if (!targetBox) {
        WantHooks(kFixedUpdateHook, false);
        return;
    }
    if (!manager || !manager->IsHovering()) return;
    engine::Rigidbody* rb = rigbody();
    if (!rb) return;
    // The flown body's place, not the object's: they differ when the body sits below it.
    const engine::Vector3 p = rb->transform().position();
    if (targetBox->Contains(p)) {
        // Any speed left over would carry the body out of the box again.
        rb->SetVelocity(engine::Vector3(0.f));
        return;
    }
    const engine::Vector3 q = targetBox->ClosestPoint(p);
    const engine::Vector3 to = q - p;
    const float dist = glm::length(to);
    const float step = speed() * engine::Time::deltaTime();
    // With to = (3, 0, 4) and a step of 0.5, the body moves by (0.3, 0, 0.4). Once the rest is no
    // longer than a step it lands exactly on q, which prevents overshoot and keeps a zero distance
    // out of the division.
    rb->MovePosition(dist <= step ? q : p + to * (step / dist));
}

const std::vector<engine::Ref<engine::Rigidbody>>& HoverFly::rigbodies() const {
    return HoverObject::BodiesOf(manager.get());
}

engine::Rigidbody* HoverFly::rigbody() const {
    const auto& bodies = rigbodies();
    return bodies.empty() ? nullptr : bodies.front().get();
}

const CustomHover& HoverFly::parms() const { return manager ? manager->customPs() : kNoParams; }

float HoverFly::speed() const { return parms().flySpeed; }

toolkit::RangeF HoverFly::distanceR() const { return manager ? manager->allParams().hoverDistance : toolkit::RangeF(); }

toolkit::RangeF HoverFly::heightR() const { return manager ? manager->allParams().hoverHeight : toolkit::RangeF(); }

float HoverFly::span() const { return manager ? manager->allParams().hoverSpan : 0.f; }

} // namespace game
