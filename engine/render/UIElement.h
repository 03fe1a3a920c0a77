#pragma once
#include "engine/core/Component.h"

namespace engine {

// Something drawn over the scene. Its rectangle follows the screen: the anchors are
// fractions of the screen (0,0 bottom left, 1,1 top right) and the offsets are layout
// units added to the anchored corners. The default covers the screen.
//
// Layout units are CSS pixels of a 360 x 780 phone: one unit is Scale() screen pixels,
// the screen's pixel ratio, so the HUD is the same size to the eye at any density. A
// screen smaller than that phone in either direction (a narrow window, a landscape
// one) shrinks every unit alike, so the layout keeps its proportions there and nothing
// placed clear of the middle of the screen moves over it. Text sizes are in units too.
class UIElement : public Component {
public:
    static constexpr float kLayoutWidth = 360.f;
    static constexpr float kLayoutHeight = 780.f;

    Vector2 anchorMin{0.f};
    Vector2 anchorMax{1.f};
    Vector2 offsetMin{0.f};
    Vector2 offsetMax{0.f};
    int sortingOrder = 0;

    // Screen pixels per layout unit, for the screen as it is now.
    static float Scale();
    // The rectangle in screen pixels.
    Rect ScreenRect() const;
    // Product of the alphas of every canvas group on this object and above it.
    float GroupAlpha() const;

    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("offsetMin", offsetMin);
        v("offsetMax", offsetMax);
        v("sortingOrder", sortingOrder);
    }
};

} // namespace engine
