#pragma once
#include "engine/core/Component.h"

namespace engine {

// Fades every UI element on its object and below it.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;

    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
    }
};

} // namespace engine
