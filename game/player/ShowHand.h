#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// Slides the hand up into view and down out of it along its local y. The hidden hand's
// object is deactivated once the slide-out ends.
class ShowHand : public toolkit::MonoValues {
public:
    using Callback = std::function<void()>;

    // Engine hooks
    void Awake() override;  // normalY := local y, hiddenY := normalY - offsetY

    // Sliding. Each does nothing (and calls no callback) when the hand is already shown
    // or being shown (Show), or hidden or being hidden (Hide); a new slide kills the
    // running one without completing it.
    void Show(bool anim, Callback callback);
    void Hide(bool anim, Callback callback);
    void WasHidden(const Callback& callback);
    // How far below its resting height the hand is now (local units).
    float ShownOffset();

    template <class V>
    void Fields(V& v) {
        v("offsetY", offsetY);
        v("showTime", showTime);
        v("hideTime", hideTime);
    }

    float offsetY = 0.f;
    float showTime = 0.f;
    float hideTime = 0.f;
    float normalY = 0.f;
    float hiddenY = 0.f;
    engine::TweenHandle animTween;
    bool IsShown = true;  // so the hide made at creation takes effect

private:
    // Takes the heights once, from the height the hand was created at.
    void TakeHeights();
    bool measured_ = false;
};

} // namespace game
