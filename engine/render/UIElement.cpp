/*
 * Places UI elements on the screen: Scale turns layout units into pixels, ScreenRect applies it to
 * the offsets but not to the anchors, and GroupAlpha gathers fading from the object and its
 * parents.
 */
#include "engine/render/UIElement.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasGroup.h"

namespace engine {

SKY_ABSTRACT_COMPONENT(UIElement, Component);

float UIElement::Scale() {
    const float ratio = Screen::pixelRatio();
    // A 780 x 360 window at ratio 1 gives min(1, 2.17, 0.46), so a unit is 0.46 pixels; the 1
    // stops larger screens from enlarging units.
    const float fit = std::min({1.f, static_cast<float>(Screen::width()) / (ratio * kLayoutWidth),
                                static_cast<float>(Screen::height()) / (ratio * kLayoutHeight)});
    return ratio * fit;
}

Rect UIElement::ScreenRect() const {
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float scale = Scale();
    const Vector2 mn = anchorMin * screen + offsetMin * scale;
    const Vector2 mx = anchorMax * screen + offsetMax * scale;
    return Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
}

float UIElement::GroupAlpha() const {
    float a = 1.f;
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) a *= g->alpha;
    return a;
}

} // namespace engine
