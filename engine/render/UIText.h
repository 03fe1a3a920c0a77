#pragma once
#include <string>

#include "engine/render/UIElement.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Text over the scene, inside its rectangle.
class UIText : public UIElement {
public:
    std::string text;
    Color color{1.f};
    float fontSize = 32.f;  // line height, in layout units
    TextAlignment alignment = TextAlignment::Center;

    // Hides UIElement::Fields without calling it, so this template visits only the members
    // declared in this class.
    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("color", color);
        v("fontSize", fontSize);
        v("alignment", alignment);
    }
};

} // namespace engine
