/*
 * Runs the beam's effect on an object as a small per-frame state machine. ApplyHoverBeam only
 * leaves a mark; LateUpdate reads it, takes health first and then builds charge, or drains the
 * charge when the mark is missing. Crossing the charge threshold calls HoverOn or HoverOff, which
 * switch layer, physics, HoverFly and the session's list of hovering objects. MakePush ends the
 * hover and hands the object to HoverPush, while HoverVanish counts down once the object is left
 * alone. An idle object leaves the update list, so whatever gives it work again must call
 * ResumeRefresh.
 */
#include "game/hover/HoverObject.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "game/hover/HoverFly.h"
#include "game/hover/HoverPush.h"
#include "game/hover/HoverVanish.h"
#include "toolkit/ext/GameObjectExt.h"
#include "toolkit/ext/ListExt.h"
#include "toolkit/ext/MaterialExt.h"

namespace game {

// The static empty list lets callers loop over the returned reference without a null check.
const std::vector<engine::Ref<engine::Rigidbody>>& HoverObject::BodiesOf(const HoverObject* h) {
    static const std::vector<engine::Ref<engine::Rigidbody>> none;
    return h ? h->RigBodies : none;
}

SKY_ABSTRACT_COMPONENT(HoverObject, IslandItem);

namespace {
constexpr const char* kHoverTag = "Hover";
// Strings made once: the material calls take them by reference every frame.
const std::string kOutlineColor = "_OtlColor";
const std::string kOutlineWidth = "_OtlWidth";
} // namespace

// ---------------------------------------------------------------------------------
// Engine hooks

void HoverObject::Awake() {
    IslandItem::Awake();
    // The order counts: UpdateCharge comes last because it needs the materials and scales that the
    // two Prepare steps collect.
    LoadElements();
    PrepareOutlinables();
    PrepareInstance();
    UpdateCharge();
}

void HoverObject::Start() {
    IslandItem::Start();
    if (availableOnStart()) MakeHoverAvailable();
}

void HoverObject::LateUpdate() {
    RefreshHover();
    if (vanish) vanish->CheckTimer();
    // Most hover objects, a fortress's attached chunks above all, sit still for most of
    // a level.
    if (RefreshIdle()) WantHooks(kLateUpdateHook, false);
}

void HoverObject::OnDestroy() {
    IslandItem::OnDestroy();
    LeaveHovers();
    // A vanish timer that outlives this object's kind runs its own checks again.
    for (HoverVanish* v : gameObject().GetComponents<HoverVanish>())
        if (v->manager == this) v->WantHooks(kLateUpdateHook, true);
}

// ---------------------------------------------------------------------------------
// Per-kind values and overridable steps

float HoverObject::fadeScaleC() const { return allParams().hoverMinScale; }

void HoverObject::LoadElements() {
    engine::SceneObject* self = &gameObject();
    fly.Reset(toolkit::GameObjectExt::GetOrAdd<HoverFly>(self));
    push.Reset(toolkit::GameObjectExt::GetOrAdd<HoverPush>(self));
    vanish.Reset(toolkit::GameObjectExt::GetOrAdd<HoverVanish>(self));
    // A companion listed before its object's kind in data wakes before it exists.
    if (fly) fly->manager.Reset(this);
    if (push) push->manager.Reset(this);
    if (vanish) vanish->manager.Reset(this);
    // Emptied first, so that a repeated call does not list a body twice.
    RigBodies.clear();
    for (engine::Rigidbody* rb : toolkit::GameObjectExt::FindInHierarchy<engine::Rigidbody>(self))
        RigBodies.emplace_back(rb);
}

void HoverObject::ZeroHealth() {
    health = 0.f;
    // When RefreshHover calls this, it has just stopped the timer for the beam; starting it again
    // lets an object that is then left alone still vanish.
    if (vanish) vanish->RestartTimer();
}

void HoverObject::HoverOn() {
    toolkit::GameObjectExt::SetUniformLayer(&gameObject(), hoverLayer());
    // Gravity is off so that the body does not sink out of HoverFly's box.
    SetBodies(false, false);
    if (fly) fly->StartHover();
    JoinHovers();
}

// RemoveCharge calls this even for an object that was not hovering, so overrides must cope with
// having no matching HoverOn.
void HoverObject::HoverOff() {
    toolkit::GameObjectExt::SetUniformLayer(&gameObject(), activeLayer());
    SetBodies(true, false);
    if (fly) fly->EndHover();
    LeaveHovers();
}

// ---------------------------------------------------------------------------------
// Operations

void HoverObject::MakeHoverAvailable() {
    if (HoverAvailable) return;
    HoverAvailable = true;
    ResumeRefresh();
    AdjustOnAvailable();
}

void HoverObject::ResumeRefresh() { WantHooks(kLateUpdateHook, true); }

bool HoverObject::RefreshIdle() const {
    // Every case in which RefreshHover and CheckTimer change nothing, whether or not the
    // game is playing.
    if (underBeam) return false;
    // A running timer has to be read each frame; once the fade has begun, CheckTimer has nothing
    // left to do.
    if (vanish && !vanish->OnVanish && vanish->OnLifetime()) return false;
    if (!HoverAvailable) return true;
    if (HasCharge()) return false;
    // An available object of a vanishing kind with no timer yet is not idle, because the next
    // RefreshHover has to start that timer.
    return !(vanishOnAvailable() && vanish && !vanish->OnLifetime());
}

void HoverObject::AdjustOnAvailable() {
    toolkit::GameObjectExt::SetUniformLayer(&gameObject(), activeLayer());
    gameObject().SetTag(kHoverTag);
    const CustomHover& ps = customPs();
    for (const auto& ref : RigBodies) {
        engine::Rigidbody* rb = ref.get();
        if (!rb) continue;
        rb->SetMass(ps.totalMass);
        rb->SetKinematic(kinematicOnAvailable());
        rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        rb->SetContinuous(true);
    }
}

void HoverObject::ApplyHoverBeam() {
    if (!CanHover()) return;
    // Several marks in one frame count once, as the flag is read and cleared in LateUpdate.
    underBeam = true;
    ResumeRefresh();
}

void HoverObject::MakePush(const engine::Vector3& target) {
    // Comes before the push: HoverOff clears HoverFly's box, which would otherwise pull the body
    // back, and brings gravity back.
    RemoveCharge();
    if (vanish) vanish->RestartTimer();
    if (push) push->MakePush(target);
}

void HoverObject::RemoveCharge() {
    charge = 0.f;
    UpdateCharge();
    // Called directly, because RefreshHover compares the state only around its own change of
    // charge and would miss this drop.
    HoverOff();
}

void HoverObject::RefreshHover() {
    if (!HoverAvailable || !Fast::GamePlaying()) {
        // A mark counts for the frame of the sweep only, read or not.
        underBeam = false;
        return;
    }
    const float dt = engine::Time::deltaTime();
    const CustomHover& ps = customPs();
    if (underBeam) {
        underBeam = false;
        if (vanish) vanish->StopTimer();
        if (HasHealth()) {
            SetHealth(health - ps.damageSpeed * dt);
            if (!HasHealth()) ZeroHealth();
            // A frame under the beam goes to health or to charge, not both. With health 0.01,
            // damageSpeed 1 and dt 0.02, health is clamped to 0 here and charging begins with the
            // next marked frame.
            return;
        }
        const bool wasHovering = IsHovering();
        SetCharge(charge + ps.chargeSpeed * dt);
        // Fires on the crossing only: with a threshold of 0.5, a charge going from 0.49 to 0.51
        // starts the hover, and the next frame finds it already hovering.
        if (!wasHovering && IsHovering()) HoverOn();
    } else if (HasCharge()) {
        const bool wasHovering = IsHovering();
        SetCharge(charge - ps.drainSpeed * dt);
        if (wasHovering && !IsHovering()) HoverOff();
        // The countdown waits for the charge to reach 0, which can be well after HoverOff.
        if (!HasCharge() && vanish) vanish->RestartTimer();
    } else if (vanishOnAvailable() && vanish && !vanish->OnLifetime()) {
        // Reached by an available object the beam has not charged; the running timer then keeps
        // this branch from restarting it every frame.
        vanish->RestartTimer();
    }
}

void HoverObject::PrepareOutlinables() {
    Outlinables.clear();
    const HoverParameters& ps = allParams();
    engine::Color outline = ps.outlineColor;
    // A starting value only: UpdateCharge rewrites it as outlineMaxAlpha * charge, which is 0 at
    // the end of Awake.
    outline.a = ps.outlineMaxAlpha;
    for (engine::SceneObject* o : toolkit::GameObjectExt::GetAllChildren(&gameObject())) {
        for (engine::Renderer* r : o->GetComponents<engine::Renderer>()) {
            r->materials();  // this renderer's private copies, in its slots
            for (const engine::MaterialPtr& m : r->sharedMaterials()) {
                if (!m || m->shader != kOutlineShader) continue;
                m->SetColor(kOutlineColor, outline);
                Outlinables.emplace_back(*r, m);
            }
        }
    }
}

void HoverObject::PrepareInstance() {
    health = 1.f;
    // Kept as the fixed base for UpdateCharge; scaling from the current size would shrink the
    // object further on every call.
    initScale = Scale();
    fadeScale = initScale * fadeScaleC();
}

void HoverObject::UpdateCharge() {
    const HoverParameters& ps = allParams();
    const float f = Fade();
    // Blends from full size to faded size: initScale 2 and fadeScale 1 give 1.5 at f = 0.5. With
    // colorMinAlpha 0.2, the alpha below is then 0.6.
    SetScale(initScale + (fadeScale - initScale) * f);
    const float alpha = 1.f + (ps.colorMinAlpha - 1.f) * f;
    for (const MaterialRef& ref : Outlinables) {
        engine::Material* m = ref.get();
        if (!m) continue;
        toolkit::MaterialExt::SetAlpha(m, alpha);
        // The outline follows the raw charge, not Fade, so it shows before the object starts to
        // shrink. It is set after SetAlpha so that its own alpha is the one that stays.
        toolkit::MaterialExt::SetColorAlpha(m, kOutlineColor, ps.outlineMaxAlpha * charge);
        m->SetFloat(kOutlineWidth, ps.outlineMaxWidth * charge);
    }
}

// ---------------------------------------------------------------------------------
// Properties

const HoverParameters& HoverObject::allParams() const {
    // Without a parameter object every rate reads 0: nothing changes, nothing crashes.
    static const HoverParameters kNone;
    const GameParameters* gp = Fast::gameParams();
    const HoverParameters* hp = gp ? gp->Hover() : nullptr;
    return hp ? *hp : kNone;
}

void HoverObject::SetHealth(float h) { health = std::clamp(h, 0.f, 1.f); }

void HoverObject::SetCharge(float c) {
    charge = std::clamp(c, 0.f, 1.f);
    // A charge set from outside must also bring the object back into the updates, or it would
    // never drain.
    if (charge > 0.f) ResumeRefresh();
    UpdateCharge();
}

float HoverObject::Fade() const {
    const float ft = allParams().fadeThreshold;
    // Keeps a zero or negative divisor out of the next line; such a threshold means no fading at
    // all.
    if (ft >= 1.f) return 0.f;
    // The part of the charge above the threshold, stretched to 0..1: with a threshold of 0.6, a
    // charge of 0.8 gives 0.5.
    return std::clamp((charge - ft) / (1.f - ft), 0.f, 1.f);
}

// Strictly above, so a threshold of 0 still leaves an uncharged object not hovering.
bool HoverObject::IsHovering() const { return charge > allParams().threshold; }

// An object that is already fading out refuses the beam, which keeps the vanishing final.
bool HoverObject::CanHover() const { return HoverAvailable && !onVanish(); }

bool HoverObject::onPush() const { return push && push->OnPush(); }

bool HoverObject::onVanish() const { return vanish && vanish->OnVanish; }

engine::Vector3 HoverObject::BodyPosition() const {
    const engine::Rigidbody* rb = RigBodies.empty() ? nullptr : RigBodies.front().get();
    return rb ? rb->transform().position() : Position();
}

// ---------------------------------------------------------------------------------
// Helpers

void HoverObject::SetBodies(bool gravity, bool kinematic) {
    for (const auto& ref : RigBodies) {
        engine::Rigidbody* rb = ref.get();
        if (!rb) continue;
        rb->SetUseGravity(gravity);
        rb->SetKinematic(kinematic);
        // Drops the old motion at both switches, so a fall does not carry on into the hover nor
        // the flight into the release.
        rb->SetVelocity(engine::Vector3(0.f));
    }
}

void HoverObject::JoinHovers() {
    if (GameSession* gm = Fast::game()) toolkit::ListExt::AddUnique(gm->Hovers, engine::Ref<HoverObject>(this));
}

void HoverObject::LeaveHovers() {
    GameSession* gm = Fast::game();
    if (!gm) return;
    // Also clears out entries whose object is gone.
    std::erase_if(gm->Hovers, [this](const engine::Ref<HoverObject>& h) { return !h || h.get() == this; });
}

} // namespace game
