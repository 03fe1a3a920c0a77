/*
 * Places and scales marks that stand over world points. ScreenFraction turns a point into a share
 * of the screen, AnchorMark pins a mark's elements there, and MarkShape scales their offsets
 * around that pin.
 */
#include "game/hud/HudMarks.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UIElement.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

namespace {
// MarkShape pairs elements with saved offsets by the order of this walk, so the order must stay
// the same between calls.
template <class F>
void EachElement(engine::SceneObject& mark, F f) {
    for (engine::SceneObject* o : toolkit::GameObjectExt::GetAllChildren(&mark))
        for (engine::UIElement* e : o->GetComponents<engine::UIElement>()) f(*e);
}
} // namespace

std::optional<engine::Vector2> ScreenFraction(const engine::Vector3& world) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const engine::Vector3 s = cam->WorldToScreenPoint(world);
    // A point nearer than the near plane or behind the camera has no usable place on the screen.
    // Points off to the side still get fractions, outside 0..1.
    if (s.z <= cam->nearClip) return std::nullopt;
    const engine::Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    return engine::Vector2(s.x, s.y) / glm::max(screen, engine::Vector2(1.f));
}

void AnchorMark(engine::SceneObject& mark, const engine::Vector2& fraction) {
    EachElement(mark, [&](engine::UIElement& e) { e.anchorMin = e.anchorMax = fraction; });
}

void MarkShape::Scale(engine::SceneObject& mark, float scale) {
    // Scaling from saved offsets keeps a pulse from drifting: an offset of 10 goes to 11.8 at 1.18
    // and back to 10 at 1.
    if (!base_) {
        base_.emplace();
        EachElement(mark, [&](engine::UIElement& e) { base_->push_back({e.offsetMin, e.offsetMax}); });
    }
    size_t i = 0;
    EachElement(mark, [&](engine::UIElement& e) {
        if (i >= base_->size()) return;
        e.offsetMin = (*base_)[i].min * scale;
        e.offsetMax = (*base_)[i].max * scale;
        ++i;
    });
}

} // namespace game
