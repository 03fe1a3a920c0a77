/*
 * Checks conversion between RGB and hue, saturation and brightness, and the three blends that
 * shift a colour. Conversions are compared with a table of known pairs and then by round trips
 * over a grid. The blend tests set public fields on a blend object and apply it to a colour,
 * looking at how amounts are clamped and which alpha comes out. No world is needed, since it is
 * all plain arithmetic.
 */
#include <gtest/gtest.h>

#include "ToolkitTestUtil.h"
#include "toolkit/core/BlendBW.h"
#include "toolkit/core/BlendHSB.h"
#include "toolkit/core/BlendRGB.h"
#include "toolkit/core/ColorHSB.h"
#include "toolkit/ext/ColorExt.h"

using engine::Color;
using toolkit::BlendBW;
using toolkit::BlendHSB;
using toolkit::BlendRGB;
using toolkit::ColorExt;
using toolkit::ColorHSB;
using toolkit_test::Near;

TEST(ColorHSB, ConvertsThroughTheStandardHueCircle) {
    struct Case {
        Color rgb;
        ColorHSB hsb;
    };
    // Hue is a fraction of a full turn, so green, at 120 of 360 degrees, is 1/3. Greys and black
    // have no hue of their own and get 0. In the last pair the blue channel leads: (4 + (0.5 -
    // 0.25) / 0.75) / 6 = 0.7222.
    const Case cases[] = {
        {{1, 0, 0, 1}, {0.f, 1.f, 1.f}},          {{0, 1, 0, 1}, {1.f / 3.f, 1.f, 1.f}},
        {{0, 0, 1, 1}, {2.f / 3.f, 1.f, 1.f}},    {{1, 1, 0, 1}, {1.f / 6.f, 1.f, 1.f}},
        {{1, 0, 1, 1}, {5.f / 6.f, 1.f, 1.f}},    {{0, 0.5f, 0.5f, 1}, {0.5f, 1.f, 0.5f}},
        {{0.5f, 0.5f, 0.5f, 1}, {0.f, 0.f, 0.5f}}, {{0, 0, 0, 1}, {0.f, 0.f, 0.f}},
        {{1, 0.5f, 0.5f, 1}, {0.f, 0.5f, 1.f}},   {{0.5f, 0.25f, 1, 1}, {0.7222222f, 0.75f, 1.f}},
    };
    for (const Case& c : cases) {
        const ColorHSB got = ColorExt::GetHSB(c.rgb);
        EXPECT_NEAR(got.Hue, c.hsb.Hue, 1e-6f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(got.Sat, c.hsb.Sat, 1e-6f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(got.Br, c.hsb.Br, 1e-6f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_TRUE(Near(c.hsb.GetColorOnNormalValues(), c.rgb, 1e-5f));
    }
}

TEST(ColorHSB, RoundTripsOverAGridOfColors) {
    // Steps of 0.25 are exact in floating point, so the loops do reach 1 and cover 5 values per
    // channel.
    for (float r = 0.f; r <= 1.f; r += 0.25f)
        for (float g = 0.f; g <= 1.f; g += 0.25f)
            for (float b = 0.f; b <= 1.f; b += 0.25f) {
                const Color c(r, g, b, 1.f);
                EXPECT_TRUE(Near(ColorExt::FromHSB(ColorExt::GetHSB(c)), c, 1e-5f));
                // Hue stays below a full turn, so red reads as 0 and not as 1.
                EXPECT_LT(ColorExt::GetHSB(c).Hue, 1.f);
            }
}

TEST(ColorHSB, HueWrapsAroundTheCircle) {
    EXPECT_TRUE(Near(ColorExt::FromHSB({1.f, 1.f, 1.f}), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(ColorExt::FromHSB({-0.25f, 1.f, 1.f}), ColorExt::FromHSB({0.75f, 1.f, 1.f})));
    EXPECT_TRUE(Near(ColorExt::FromHSB({2.5f, 1.f, 1.f}), ColorExt::FromHSB({0.5f, 1.f, 1.f})));
}

TEST(ColorHSB, HumanAndNormalValues) {
    // Human values are degrees and percents: 120 / 360 gives the hue of green.
    EXPECT_TRUE(Near(ColorHSB(120.f, 100.f, 100.f).GetColorOnHumanValues(), Color(0, 1, 0, 1)));
    EXPECT_EQ(ColorHSB(0.5f, 0.25f, 1.f).GetHumanValues(), ColorHSB(180.f, 25.f, 100.f));
    EXPECT_EQ(ColorHSB(180.f, 25.f, 100.f).GetColorValues(), ColorHSB(0.5f, 0.25f, 1.f));
    EXPECT_EQ(ColorHSB(0.1f, 0.2f, 0.3f) + ColorHSB(0.1f, 0.1f, 0.1f),
              ColorHSB(0.1f + 0.1f, 0.2f + 0.1f, 0.3f + 0.1f));
    EXPECT_EQ(ColorHSB(1, 2, 3).Vector3(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(ColorExt::WithAlpha(Color(0.1f, 0.2f, 0.3f, 1.f), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(Blend, BlackAndWhite) {
    BlendBW towardsBlack;
    towardsBlack.value = -0.5f;
    // A negative value moves towards black by its size, so 1 drops to 0.5. Alpha passes through
    // until customAlpha is set.
    EXPECT_TRUE(Near(towardsBlack.ApplyTo(Color(1, 1, 1, 0.3f)), Color(0.5f, 0.5f, 0.5f, 0.3f)));
    towardsBlack.customAlpha = true;
    towardsBlack.alpha = 1.f;
    EXPECT_TRUE(Near(towardsBlack.ApplyTo(Color(1, 1, 1, 0.3f)), Color(0.5f, 0.5f, 0.5f, 1.f)));

    BlendBW towardsWhite;
    towardsWhite.value = 0.5f;
    // A positive value covers that share of the way to white: 0.5 becomes 0.5 + 0.5 * 0.5 = 0.75.
    // Amounts above 1 stop at white.
    EXPECT_TRUE(Near(towardsWhite.ApplyTo(Color(0, 0.5f, 1, 0.3f)), Color(0.5f, 0.75f, 1.f, 0.3f)));
    towardsWhite.value = 3.f;
    EXPECT_TRUE(Near(towardsWhite.ApplyTo(Color(0, 0.5f, 1, 0.3f)), Color(1, 1, 1, 0.3f)));
}

TEST(Blend, RGBAmountIsClampedAndAlphaKept) {
    BlendRGB blend;
    blend.color = Color(0.2f, 0.4f, 0.6f, 0.f);
    // Without clamping, red would overshoot to 1 + (0.2 - 1) * 2 = -0.6.
    blend.value = 2.f;
    // a + (b - a) * 1 can sit one float step away from b.
    EXPECT_TRUE(Near(blend.ApplyTo(Color(1, 1, 1, 0.7f)), Color(0.2f, 0.4f, 0.6f, 0.7f), 1e-6f));
    EXPECT_EQ(blend.ApplyTo(Color(1, 1, 1, 0.7f)).a, 0.7f);
    blend.value = 0.5f;
    // Halfway from (1, 0, 0) to the blend colour; the zero alpha of the blend colour is ignored.
    EXPECT_TRUE(Near(blend.ApplyTo(Color(1, 0, 0, 0.7f)), Color(0.6f, 0.2f, 0.3f, 0.7f)));
    blend.customAlpha = true;
    blend.alpha = 0.25f;
    EXPECT_EQ(blend.ApplyTo(Color(1, 0, 0, 0.7f)).a, 0.25f);
}

TEST(Blend, HSBOffsets) {
    BlendHSB humanHue;
    // -90 degrees is a quarter turn back from red, which wraps to hue 0.75.
    humanHue.blend = ColorHSB(-90.f, 0.f, 0.f);
    humanHue.humanValues = true;
    const Color purple = humanHue.ApplyTo(Color(1, 0, 0, 0.4f));
    EXPECT_TRUE(Near(purple, Color(0.5f, 0.f, 1.f, 0.4f)));
    EXPECT_NEAR(ColorExt::GetHSB(purple).Hue, 0.75f, 1e-6f);

    BlendHSB brighter;
    // Brightness 0.5 + 2 is clamped to 1.
    brighter.blend = ColorHSB(0.f, 0.f, 2.f);
    EXPECT_TRUE(Near(brighter.ApplyTo(Color(0.5f, 0.f, 0.f, 1.f)), Color(1, 0, 0, 1)));

    BlendHSB washed;
    // Saturation 1 - 5 is clamped to 0, which turns red at full brightness into white.
    washed.blend = ColorHSB(0.f, -5.f, 0.f);
    washed.customAlpha = true;
    washed.alpha = 0.f;
    EXPECT_TRUE(Near(washed.ApplyTo(Color(1.f, 0.f, 0.f, 1.f)), Color(1, 1, 1, 0)));

    // Normal offsets wrap the hue: red + 1.25 turns is a quarter turn on (hue 0.25).
    BlendHSB turned;
    turned.blend = ColorHSB(1.25f, 0.f, 0.f);
    EXPECT_NEAR(ColorExt::GetHSB(turned.ApplyTo(Color(1, 0, 0, 1))).Hue, 0.25f, 1e-5f);
}
