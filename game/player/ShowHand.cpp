/*
 * Moves the hand between its resting and hidden heights, by a tween on local y or at once. Show
 * and Hide flip IsShown before the slide starts, so the flag tells where the hand is heading, not
 * where it is. A completed hide ends in WasHidden, which deactivates the object before calling
 * back.
 */
#include "game/player/ShowHand.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"

namespace game {

SKY_COMPONENT(ShowHand, toolkit::MonoValues);

void ShowHand::Awake() { TakeHeights(); }

void ShowHand::TakeHeights() {
    // Measuring again after a slide would take the hidden height for the resting one. Show, Hide
    // and ShownOffset also call this, so they work before Awake.
    if (measured_) return;
    measured_ = true;
    normalY = LocalPositionY();
    hiddenY = normalY - offsetY;
}

void ShowHand::Show(bool anim, Callback callback) {
    TakeHeights();
    if (IsShown) return;
    IsShown = true;
    gameObject().SetActive(true);
    animTween.Kill();
    if (anim) {
        animTween = engine::TransformTweens::DOLocalMoveY(transform(), normalY, showTime).SetEase(engine::Ease::InOutQuad);
        if (callback) animTween.OnComplete(std::move(callback));
    } else {
        SetLocalPositionY(normalY);
        if (callback) callback();
    }
}

void ShowHand::Hide(bool anim, Callback callback) {
    TakeHeights();
    if (!IsShown) return;
    IsShown = false;
    animTween.Kill();
    if (anim) {
        // The completion may come after this component is gone, so the lambda checks the reference
        // first.
        engine::Ref<ShowHand> self(this);
        animTween = engine::TransformTweens::DOLocalMoveY(transform(), hiddenY, hideTime)
                        .SetEase(engine::Ease::InOutQuad)
                        .OnComplete([self, callback = std::move(callback)] {
                            if (self) self->WasHidden(callback);
                        });
    } else {
        SetLocalPositionY(hiddenY);
        WasHidden(callback);
    }
}

void ShowHand::WasHidden(const Callback& callback) {
    gameObject().SetActive(false);
    if (callback) callback();
}

float ShowHand::ShownOffset() {
    TakeHeights();
    return normalY - LocalPositionY();
}

} // namespace game
