#pragma once
#include <string>

#include "engine/core/Math.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// The top bar: "LEVEL N" in its child "Title", and one dot per island of the level in
// its child "Islands" (the dots are that child's children, as many as the longest level
// needs; the extra ones hide). Passed islands, the current one and those ahead take
// their own colours. It only reads the game's state.
class HudLevel : public toolkit::MonoValues {
public:
    void Start() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("dotSize", dotSize);
        v("dotSpacing", dotSpacing);
        v("dotsY", dotsY);
        v("passedColor", passedColor);
        v("currentColor", currentColor);
        v("aheadColor", aheadColor);
    }

    std::string key = "level";
    float dotSize = 17.f;     // layout units (UIElement)
    float dotSpacing = 29.f;  // between dot centres
    float dotsY = -92.f;      // from the dots' anchor to their centres
    engine::Color passedColor{1.f, 0.82f, 0.25f, 1.f};
    engine::Color currentColor{1.f, 1.f, 1.f, 1.f};
    engine::Color aheadColor{1.f, 1.f, 1.f, 0.4f};

private:
    int shownLevel_ = -1;
};

} // namespace game
