/*
 * Holds shared tuning numbers and has no behaviour of its own. Fields presents every value to a
 * visitor under a string name, and game code reads the members directly. Enemies and arrows each
 * pick their own CustomHover block from here through their customPs overrides.
 */
#pragma once
#include "engine/core/Math.h"
#include "game/core/CustomHover.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace game {

// Game-wide tuning of what the beam does to the objects under it.
class HoverParameters : public toolkit::MonoValues {
public:
    // The visitor gets each member by reference, so the same list can serve for reading and for
    // writing. A member not listed here would simply keep its default.
    template <class V>
    void Fields(V& v) {
        v("hoverMinScale", hoverMinScale);
        v("colorMinAlpha", colorMinAlpha);
        v("outlineColor", outlineColor);
        v("outlineMaxAlpha", outlineMaxAlpha);
        v("outlineMaxWidth", outlineMaxWidth);
        v("hoverDistance", hoverDistance);
        v("hoverHeight", hoverHeight);
        v("hoverSpan", hoverSpan);
        v("pushProlong", pushProlong);
        v("pushExtra", pushExtra);
        v("threshold", threshold);
        v("fadeThreshold", fadeThreshold);
        v("destroyTime", destroyTime);
        v("destroySpeed", destroySpeed);
        v("propParams", propParams);
        v("fragParams", fragParams);
        v("enemyParams", enemyParams);
        v("arrowParams", arrowParams);
    }

    // Neutral starting values, which stand for any field a visitor does not write.
    float hoverMinScale = 0.f;
    float colorMinAlpha = 0.f;
    engine::Color outlineColor{1.f};
    float outlineMaxAlpha = 0.f;
    float outlineMaxWidth = 0.f;
    toolkit::RangeF hoverDistance;
    toolkit::RangeF hoverHeight;
    float hoverSpan = 0.f;
    float pushProlong = 0.f;
    float pushExtra = 0.f;
    float threshold = 0.f;  // hovering while the charge is above this
    float fadeThreshold = 0.f;
    toolkit::RangeF destroyTime;
    float destroySpeed = 0.f;
    CustomHover propParams;
    CustomHover fragParams;
    CustomHover enemyParams;
    CustomHover arrowParams;
};

} // namespace game
