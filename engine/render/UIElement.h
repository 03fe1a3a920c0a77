#pragma once
#include "engine/core/Component.h"

namespace engine {

// Something drawn over the scene in screen pixels. Its rectangle follows the screen:
// the anchors are fractions of the screen (0,0 bottom left, 1,1 top right) and the
// offsets are pixels added to the anchored corners. The default covers the screen.
class UIElement : public Component {
public:
    Vector2 anchorMin{0.f};
    Vector2 anchorMax{1.f};
    Vector2 offsetMin{0.f};
    Vector2 offsetMax{0.f};
    int sortingOrder = 0;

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
