#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/hud/WaveWatch.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// The big word at the foot of the screen, below the runner and clear of the next wave:
// "PERFECT" for a moment when a wave is cleared without anything reaching the runner
// (in its own colour, `perfectColor`), "CLEARED" for one that was, "LEVEL PASSED" once
// the last island is cleared, "LEVEL FAILED" when a pikeman gets through. Its text is
// its child "Text"; its canvas group fades it. It draws above the black fade, so the
// result stays readable while the level fades out. It only reads the game's state.
class HudBanner : public toolkit::MonoValues {
public:
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("passedKey", passedKey);
        v("failedKey", failedKey);
        v("perfectKey", perfectKey);
        v("clearedKey", clearedKey);
        v("perfectColor", perfectColor);
        v("clearedColor", clearedColor);
        v("perfectTime", perfectTime);
        v("popScale", popScale);
        v("popTime", popTime);
    }

    std::string passedKey = "passed";
    std::string failedKey = "failed";
    std::string perfectKey = "perfect";
    std::string clearedKey = "cleared";
    engine::Color perfectColor{1.f, 0.88f, 0.3f, 1.f};
    engine::Color clearedColor{1.f, 1.f, 1.f, 1.f};
    float perfectTime = 1.1f;  // real seconds the wave banner stays
    float popScale = 1.35f;    // text size at the start of a pop, as a share of its own
    float popTime = 0.25f;     // real seconds of the pop

    enum class Shown { None, Perfect, Cleared, Passed, Failed };
    Shown shown() const { return shown_; }

private:
    void Show(Shown what, const std::string& text);

    Shown shown_ = Shown::None;
    float since_ = 0.f;
    float baseSize_ = 0.f;
    engine::Color baseColor_{1.f};
    bool colorTaken_ = false;
    WaveWatch waves_;
};

} // namespace game
