#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Text drawn in the 3D scene at the object's place, facing its forward axis.
class TextMesh : public Component {
public:
    std::string text;
    Color color{1.f};
    float characterSize = 0.25f;

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("color", color);
        v("characterSize", characterSize);
    }
};

} // namespace engine
