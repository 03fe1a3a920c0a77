#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// The aim mark: a cross of ticks, dark under light so that it reads on every sky and
// ground, standing where the beam ends (or would end, were it cast now) while the hand
// takes input. Over the sky, where the beam meets nothing, it fades. Its UI elements are
// its child "Mark" and below; its canvas group fades it. It only reads the game's state.
class HudAim : public toolkit::MonoValues {
public:
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("skyAlpha", skyAlpha);
        v("margin", margin);
        v("fadeSpeed", fadeSpeed);
    }

    float skyAlpha = 0.45f;  // the mark's alpha where the beam meets nothing
    float margin = 0.04f;    // the mark keeps this share of the screen from its edges
    float fadeSpeed = 6.f;   // alpha per second

    bool shown() const { return alpha_ > 0.f; }

private:
    // Where the mark goes for a beam from `start` to `end`, in screen fractions.
    std::optional<engine::Vector2> OnScreen(const engine::Vector3& start, const engine::Vector3& end) const;

    float alpha_ = 0.f;
};

} // namespace game
