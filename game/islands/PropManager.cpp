/*
 * Grows a prop in when it starts and, once it is loose, wipes it out if it comes too close to the
 * camera. It also keeps the prop's entry in its island's list.
 */
#include "game/islands/PropManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/HoverParameters.h"
#include "game/items/Island.h"
#include "toolkit/ext/ListExt.h"

namespace game {

SKY_COMPONENT(PropManager, HoverObject);

void PropManager::Start() {
    HoverObject::Start();
    AnimateShow();
}

void PropManager::Update() {
    if (!HoverAvailable || onRemove() || IsHovering() || RigBodies.empty()) return;
    const engine::Rigidbody* body = RigBodies.front().get();
    const engine::Camera* cam = engine::Camera::main();
    if (!body || body->isKinematic() || !cam) return;
    const engine::Transform& eye = cam->transform();
    // Depth along the view, not plain distance: with a clearance of 5, a prop 4 ahead goes,
    // however far to the side, and so does one behind the camera, whose depth is negative.
    if (glm::dot(body->position() - eye.position(), eye.forward()) < cameraClearance) WipeOut();
}

void PropManager::ConnectToIsland() {
    if (MainIsland) toolkit::ListExt::AddUnique(MainIsland->Props, engine::Ref<PropManager>(this));
}

void PropManager::RemoveFromIsland() {
    if (!MainIsland) return;
    // Empty references left in the list are swept out along with this prop.
    std::erase_if(MainIsland->Props, [this](const engine::Ref<PropManager>& p) { return !p || p.get() == this; });
}

const CustomHover& PropManager::customPs() const { return allParams().propParams; }

void PropManager::AnimateShow() {
    // The whole local scale, not only its x: a prop made non-uniform keeps its shape.
    const engine::Vector3 s = Scale();
    // The target scale must be read before this line, or the tween would grow from zero to zero.
    SetScale(engine::Vector3(0.f));
    showTw.Kill();
    showTw = engine::TransformTweens::DOScale(transform(), s, showTime);
}

} // namespace game
