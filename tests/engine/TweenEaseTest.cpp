/*
 * Feeds EaseValue sample times and compares the results with values worked out by hand, first
 * inside the range and then at and beyond its ends. Inside, a tolerance of 1e-5 absorbs float
 * rounding; at the ends the comparison is exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(TweenEase, PennerCurvesAtSamplePoints) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutSine, 0.25f, (1.f - std::cos(3.14159265f / 4.f)) / 2.f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots past the end
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << int(c.ease) << " at " << c.t;
}

TEST(TweenEase, EveryCurveIsExactAtTheEndsAndClampsTime) {
    const Ease all[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,     Ease::InOutQuad,
                        Ease::InOutSine, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack};
    for (Ease e : all) {
        EXPECT_EQ(EaseValue(e, 0.f), 0.f) << int(e);
        EXPECT_EQ(EaseValue(e, 1.f), 1.f) << int(e);
        EXPECT_EQ(EaseValue(e, -2.f), 0.f) << int(e);
        EXPECT_EQ(EaseValue(e, 3.f), 1.f) << int(e);
        // NaN fails every ordered comparison, so a plain clamp can let it through; here it must
        // count as time 0.
        EXPECT_EQ(EaseValue(e, std::nanf("")), 0.f) << int(e);
    }
    // Default follows the OutQuad curve: at 0.3 both give 1 - 0.7 * 0.7 = 0.51.
    EXPECT_EQ(EaseValue(Ease::Default, 0.3f), EaseValue(Ease::OutQuad, 0.3f));
}

} // namespace
