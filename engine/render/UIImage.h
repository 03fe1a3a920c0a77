#pragma once
#include <string>

#include "engine/render/UIElement.h"

namespace engine {

// A flat coloured rectangle (optionally a sprite) over the scene.
class UIImage : public UIElement {
public:
    Color color{1.f};
    std::string sprite;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("sprite", sprite);
    }
};

} // namespace engine
