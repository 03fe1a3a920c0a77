#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/hud/HudMarks.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class FractureChunk;
class SceneObject;
}

namespace game {

class HoverObject;

// Tells what is left. When every enemy of a stop is down and the fortress still holds
// the way, it says so (its child "Text", words in "Text/Words") and marks the chunk to
// break (its child "Mark"), and its child "Meter" shows how much of the fortress must
// still fall (the share of the width of "Meter/Back" that "Meter/Fill" takes). After a
// quiet spell of `quietTime` real seconds in which nothing was knocked down, broken or
// lifted, it hints again: at the wall, or with enemies still standing, at the nearest
// of them. Its canvas groups fade the text and the mark. It only reads the game's state.
class HudGuide : public toolkit::MonoValues {
public:
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("wallKey", wallKey);
        v("throwKey", throwKey);
        v("enemyKey", enemyKey);
        v("textTime", textTime);
        v("quietTime", quietTime);
        v("pulseSpeed", pulseSpeed);
        v("fadeSpeed", fadeSpeed);
    }

    std::string wallKey = "wall";
    std::string throwKey = "wallThrow";
    std::string enemyKey = "enemyHint";
    float textTime = 3.5f;    // real seconds the first word on the wall stays
    float quietTime = 5.f;    // real seconds without progress before a hint again
    float pulseSpeed = 5.f;   // radians per second of the mark's pulse
    float fadeSpeed = 5.f;    // alpha per second

    enum class Say { Nothing, Wall, WallThrow, Enemy };
    Say saying() const { return say_; }
    bool marking() const { return markAlpha_ > 0.f; }
    float meterShare() const { return share_; }  // of the fortress still to fall, 0..1

private:
    // Moves `alpha` towards shown or hidden and sets it on the canvas group of `child`;
    // gives that child (null without one).
    engine::SceneObject* Fade(const char* child, float& alpha, bool show, float dt);

    Say say_ = Say::Nothing;
    float clock_ = 0.f;           // real seconds
    float progressAt_ = 0.f;      // when something last fell, broke or was lifted
    float wallSince_ = -1.f;      // when only the fortress was left, or -1
    int standing_ = -1, chunks_ = -1, lifted_ = -1;
    float textAlpha_ = 0.f, markAlpha_ = 0.f, meterAlpha_ = 0.f;
    float share_ = 0.f;
    engine::Ref<engine::FractureChunk> markChunk_;
    MarkShape markShape_;
    engine::Vector2 fillMax_{0.f};
    bool fillTaken_ = false;
};

} // namespace game
