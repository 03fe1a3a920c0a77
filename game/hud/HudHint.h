#pragma once
#include <string>

#include "engine/core/Math.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// Teaches the beam on the first levels: when the hand first takes input it shows "HOLD
// TO LIFT" in its child "Text" and a finger (its child "Finger", with a ring "Touch"
// that shows while the finger is down) that presses and drags up and across; once
// something is lifted it shows "RELEASE TO THROW" with the finger up; after the first
// throw it is done for the level. UI rectangles follow the screen, not their parents, so
// the ring is placed with the finger. Its canvas group fades it in and out. It only reads
// the game's state.
class HudHint : public toolkit::MonoValues {
public:
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("maxLevel", maxLevel);
        v("holdKey", holdKey);
        v("releaseKey", releaseKey);
        v("dragPath", dragPath);
        v("period", period);
        v("fadeSpeed", fadeSpeed);
    }

    int maxLevel = 2;                    // shown on levels 1..maxLevel
    std::string holdKey = "hold";
    std::string releaseKey = "release";
    engine::Vector2 dragPath{100.f, 173.f};  // layout units the finger drags, from its rest place
    float period = 2.2f;                 // seconds of one press, drag and lift
    float fadeSpeed = 4.f;               // alpha per second

    enum class Stage { Waiting, Hold, Release, Done };
    Stage stage() const { return stage_; }

private:
    void PlaceFinger(bool down, float along);

    Stage stage_ = Stage::Waiting;
    float alpha_ = 0.f;
    float clock_ = 0.f;
    engine::Vector2 fingerHome_{0.f};
    engine::Vector2 fingerSize_{0.f};
    engine::Vector2 touchSize_{0.f};
    bool homeTaken_ = false;
};

} // namespace game
