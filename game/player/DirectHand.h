#pragma once
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class HandManager;
class BeamCast;
class HandPivot;

// Turns the hand's pivot from the primary pointer's drag and switches the beam with
// press and release. Aiming is relative: each drag goes on from where the last one left
// the pivot, which is never reset.
//
// The turn follows the drag's share of the screen's height, not its pixels or the
// frame's length: the same swipe turns the hand as far on any screen and at any frame
// rate. It is what a 60 fps frame turned it before, on the 1080 x 2340 screen of
// headless runs, so the data's speeds and recorded play keep their meaning.
//
// Each frame, while the game is playing and the hand is active: a press starts a drag
// and shows the beam; a held pointer turns the pivot; a release ends the drag and hides
// the beam. In every other frame the drag is reset, so a beam left on when the hand
// stops taking input goes off in the next frame.
class DirectHand : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Input
    void HandleTouchDown();
    void HandleTouchUpdate();
    void HandleTouchUp();
    void RestrictAngles();
    void ResetTouch();
    void Clean();  // on GameManager::GameCleaned

    HandPivot* pivot() const;
    bool isActive() const;

    // Degrees per pixel of drag for a speed of 1: speedByX and speedByY times this
    // is the turn per pixel, on the screen as it is now.
    static float AimStep();
    static constexpr float kAimFrameTime = 1.f / 60.f;
    static constexpr float kAimScreenHeight = 2340.f;

    template <class V>
    void Fields(V& v) {
        v("angleByX", angleByX);
        v("angleByY", angleByY);
        v("speedByX", speedByX);
        v("speedByY", speedByY);
    }

    engine::Ref<HandManager> manager;
    engine::Ref<BeamCast> beam;
    float angleByX = 0.f;  // limit of the turn about the vertical axis (horizontal drags)
    float angleByY = 0.f;  // limit of the tilt about the horizontal axis (vertical drags)
    // Degrees per pixel of a 2340-pixel-high screen, per second of a 60 fps frame of
    // game time: a drag of d pixels on a screen h pixels high turns the pivot by
    // d * speed / 60 * time scale * 2340 / h degrees (AimStep).
    float speedByX = 0.f;
    float speedByY = 0.f;
    Vector2 lastPos{0.f};
    bool OnTouch = false;
};

} // namespace game
