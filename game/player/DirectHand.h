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
    float speedByX = 0.f;  // degrees per pixel per second
    float speedByY = 0.f;
    Vector2 lastPos{0.f};
    bool OnTouch = false;

private:
    engine::Subscription gameCleaned_;
};

} // namespace game
