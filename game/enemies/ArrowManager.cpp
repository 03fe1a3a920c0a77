/*
 * Takes an arrow from being held to free flight. Awake and Start keep it kinematic at its parent's
 * origin; MakePush detaches, aims and launches it, and shortly afterwards ChangeLayer puts it on
 * its shot layer unless the beam has stepped in.
 */
#include "game/enemies/ArrowManager.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Fast.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "game/items/Island.h"
#include "toolkit/core/MonoHandies.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_COMPONENT(ArrowManager, HoverObject);

using toolkit::GameObjectExt;

void ArrowManager::Awake() {
    HoverObject::Awake();
    toolkit::MonoHandies::TruncateClonedName(&gameObject());
    GameObjectExt::SetUniformLayer(&gameObject(), "Ghost");
    // A kinematic body ignores gravity, so the held arrow stays with its parent instead of
    // falling.
    if (engine::Rigidbody* body = rigbody()) body->SetKinematic(true);
}

void ArrowManager::Start() {
    HoverObject::Start();
    // Zero local position and angles match the parent's pose exactly, whatever offset the arrow
    // was created with.
    SetLocalPosition(Vector3(0.f));
    SetLocalAngles(Vector3(0.f));
}

void ArrowManager::ConnectToIsland() {
    if (Island* island = MainIsland.get()) island->Arrows.emplace_back(this);
}

void ArrowManager::RemoveFromIsland() {
    if (Island* island = MainIsland.get())
        std::erase_if(island->Arrows, [this](const engine::Ref<ArrowManager>& r) { return r.get() == this; });
}

const CustomHover& ArrowManager::customPs() const { return allParams().arrowParams; }

// Null when the arrow has no body, so callers test the result before using it.
engine::Rigidbody* ArrowManager::rigbody() const { return RigBodies.empty() ? nullptr : RigBodies.front().get(); }

void ArrowManager::MakePush() {
    // Detached with its world pose kept, so the archer's later movement no longer carries the
    // arrow along.
    gameObject().SetParent(nullptr, true);
    if (const toolkit::MonoValues* player = Fast::playerRoot())
        transform().LookAt(player->Position() + Vector3(0.f, kAimHeight, 0.f), engine::Vectors::Up);
    // The arrow's length lies along its right: a quarter turn points it at the target.
    const float r = engine::Random::Range(-kSpread, kSpread);
    // With r between -5 and 5, the turn lies between -95 and -85 degrees, which gives each shot a
    // slightly different heading.
    transform().Rotate(transform().up(), r - 90.f, engine::Space::Self);
    MakeHoverAvailable();
    // ChangeLayer compares against this layer later: finding another one tells it that the beam
    // has lifted the arrow.
    GameObjectExt::SetUniformLayer(&gameObject(), hoverLayer());
    // VelocityChange ignores mass, so the default pushForce of 15 adds a speed of 15 to a light or
    // a heavy arrow alike.
    if (engine::Rigidbody* body = rigbody())
        body->AddForce(transform().right() * pushForce, engine::ForceMode::VelocityChange);
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) {
        engine::Ref<ArrowManager> self(this);
        tweens->DelayedCall(kGhostTime, [self] {
            if (self) self->ChangeLayer();
        }, true);
    }
}

void ArrowManager::ChangeLayer() {
    // An arrow the beam has lifted meanwhile is the player's now: it keeps the layer the
    // beam left it on, so that flung back it strikes.
    const bool lifted = gameObject().layer() != engine::LayerMask::NameToLayer(hoverLayer());
    // Two tests are needed: IsHovering covers an arrow the beam still holds, lifted one it has
    // already let go.
    if (!IsHovering() && !lifted) GameObjectExt::SetUniformLayer(&gameObject(), shotLayer);
}

void ArrowManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    // NameToLayer gives a negative number for an unknown name, so a misspelt layer is reported
    // here.
    if (engine::LayerMask::NameToLayer(shotLayer) < 0)
        faults.push_back("shotLayer: no layer \"" + shotLayer + "\" in the project");
}

} // namespace game
