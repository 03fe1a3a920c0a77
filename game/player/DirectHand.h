#pragma once
#include "engine/core/Event.h"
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
    void Update() override;

    // Input
    void HandleTouchDown();
    void HandleTouchUpdate();
    void HandleTouchUp();
    void RestrictAngles();
    void ResetTouch();
    void Clean();  // on GameSession::GameCleaned

    HandPivot* pivot() const;
    bool isActive() const;

    // The hand reads the finger in aim units: pixels of a screen 2340 pixels high (the
    // headless screen's), in steps of 1/64. A drag is then the same share of any screen,
    // and the same gesture (the built-in player's, or a replay's scaled to the screen)
    // turns the hand the same, bit for bit, on every screen.
    static Vector2 ToAimUnits(const Vector2& screenPosition);
    static Vector2 FromAimUnits(const Vector2& aimPosition);
    static Vector2 QuantizeAim(const Vector2& aimPosition);
    // Degrees per aim unit of drag for a speed of 1: speedByX and speedByY times this is
    // the turn per aim unit, the same at any frame rate.
    static float AimStep();
    static constexpr float kAimFrameTime = 1.f / 60.f;
    static constexpr float kAimScreenHeight = 2340.f;
    static constexpr float kAimQuantum = 64.f;  // aim steps per aim unit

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
    // Degrees per aim unit (a pixel of a 2340-pixel-high screen), per second of a 60 fps
    // frame of game time: a drag of d pixels on a screen h pixels high turns the pivot
    // by about d * 2340 / h * speed / 60 * time scale degrees (AimStep).
    float speedByX = 0.f;
    float speedByY = 0.f;
    Vector2 lastPos{0.f};  // in aim units
    bool OnTouch = false;

private:
    engine::Subscription gameCleaned_;
};

} // namespace game
