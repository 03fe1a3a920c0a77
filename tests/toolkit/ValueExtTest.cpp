/*
 * Pins the results of the scalar helpers in ValueExt: interpolation, angle wrapping, rounding,
 * clamping and random draws. Plain arithmetic is compared with fixed expected values, often
 * through tables whose loops report the failing input. Time and Random are reached through static
 * calls and keep state between them, so the tests that depend on them set the clock or the seed
 * first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "toolkit/ext/ValueExt.h"

using toolkit::ValueExt;

// The extended value is the END of the range: ILerp(end, value, start).
TEST(ValueExt, LerpFamilyTakesTheEndFirst) {
    struct Case {
        const char* what;
        float got, expected;
    };
    // Results are clamped to the range, and an empty range (4 to 4) gives 0 instead of dividing by
    // zero. A reversed range works too: ILerp(0, 2, 10) is (2 - 10) / (0 - 10) = 0.8. IRLerp is
    // the complement, 1 - 0.25 = 0.75 for its first row.
    const Case cases[] = {
        {"ILerp(10, 5, 0)", ValueExt::ILerp(10.f, 5.f, 0.f), 0.5f},
        {"ILerp(10, 15, 0)", ValueExt::ILerp(10.f, 15.f, 0.f), 1.f},
        {"ILerp(10, -5)", ValueExt::ILerp(10.f, -5.f), 0.f},
        {"ILerp(4, 7, 4)", ValueExt::ILerp(4.f, 7.f, 4.f), 0.f},
        {"ILerp(20, 15, 10)", ValueExt::ILerp(20.f, 15.f, 10.f), 0.5f},
        {"ILerp(0, 2, 10)", ValueExt::ILerp(0.f, 2.f, 10.f), 0.8f},
        {"IRLerp(10, 2.5, 0)", ValueExt::IRLerp(10.f, 2.5f, 0.f), 0.75f},
        {"Lerp(1, 0.25, 0)", ValueExt::Lerp(1.f, 0.25f, 0.f), 0.25f},
        {"Lerp(1, 2, 0)", ValueExt::Lerp(1.f, 2.f, 0.f), 1.f},
        {"Lerp(10, 0.5, 20)", ValueExt::Lerp(10.f, 0.5f, 20.f), 15.f},
        {"int ILerp(10, 5)", ValueExt::ILerp(10, 5), 0.5f},
        {"int ILerp(3, 9, 3)", ValueExt::ILerp(3, 9, 3), 0.f},
        {"int IRLerp(8, 2)", ValueExt::IRLerp(8, 2), 0.75f},
        {"int Lerp(10, 0.3)", ValueExt::Lerp(10, 0.3f), 3.f},
        {"int Lerp(10, -1, 4)", ValueExt::Lerp(10, -1.f, 4), 4.f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
}

TEST(ValueExt, NormalizedDegsIsInZeroTo360) {
    // Full turns are added or removed until the angle fits, and 360 itself becomes 0: -725 + 3 *
    // 360 = 355.
    const std::pair<float, float> cases[] = {
        {-30.f, 330.f}, {720.f, 0.f}, {360.5f, 0.5f}, {-360.f, 0.f}, {359.f, 359.f}, {-725.f, 355.f},
    };
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(ValueExt::NormalizedDegs(in), out) << in;
}

TEST(ValueExt, SignAndRoundingAwayFromZero) {
    EXPECT_EQ(ValueExt::Sign(0.f), 1);
    EXPECT_EQ(ValueExt::Sign(-0.001f), -1);
    // VCeil moves away from zero on both sides, unlike an ordinary ceiling, which would turn -0.2
    // into 0. There is no tolerance: even 1e-30 counts as a fraction and becomes 1.
    EXPECT_EQ(ValueExt::VCeil(-0.2f), -1.f);
    EXPECT_EQ(ValueExt::VCeil(0.f), 0.f);
    EXPECT_EQ(ValueExt::VCeil(2.f), 2.f);
    EXPECT_EQ(ValueExt::VCeilInt(2.01f), 3);
    EXPECT_EQ(ValueExt::VCeilInt(-2.01f), -3);
    EXPECT_EQ(ValueExt::VCeilInt(1e-30f), 1);
}

TEST(ValueExt, RoundSendsHalvesToTheEvenNeighbour) {
    const std::pair<float, int> cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-0.5f, 0}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3},
    };
    for (auto [in, out] : cases) {
        EXPECT_EQ(ValueExt::RoundInt(in), out) << in;
        // For -0.5 a float result may be negative zero, which still compares equal to 0.
        EXPECT_EQ(ValueExt::Round(in), static_cast<float>(out)) << in;
    }
}

TEST(ValueExt, IntegerRoundingSaturates) {
    // Converting a float outside the int range is undefined behaviour in C++, so the helpers must
    // limit the value before the cast. NaN has no nearest int and gives 0.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ValueExt::CeilInt(1e10f), INT_MAX);
    EXPECT_EQ(ValueExt::FloorInt(-1e10f), INT_MIN);
    EXPECT_EQ(ValueExt::VCeilInt(inf), INT_MAX);
    EXPECT_EQ(ValueExt::VCeilInt(-inf), INT_MIN);
    EXPECT_EQ(ValueExt::RoundInt(std::nanf("")), 0);
    EXPECT_EQ(ValueExt::CeilInt(-0.5f), 0);
    EXPECT_EQ(ValueExt::FloorInt(-0.5f), -1);
    EXPECT_EQ(ValueExt::TruncInt(-1.9f), -1);
}

TEST(ValueExt, SmallArithmetic) {
    EXPECT_TRUE(ValueExt::IsEven(-4));
    // In C++ -3 % 2 is -1, so an oddness test that compares the remainder with 1 would fail here.
    EXPECT_TRUE(ValueExt::IsOdd(-3));
    EXPECT_TRUE(ValueExt::IsZP(0));
    EXPECT_FALSE(ValueExt::IsPos(0.f));
    EXPECT_TRUE(ValueExt::IsNaN(std::nanf("")));
    EXPECT_TRUE(ValueExt::IsInfinite(-std::numeric_limits<float>::infinity()));
    EXPECT_EQ(ValueExt::Pos(-3.f), 0.f);
    EXPECT_EQ(ValueExt::Pos(3.f), 3.f);
    EXPECT_EQ(ValueExt::InversedOne(0.25f), 1.75f);
    EXPECT_EQ(ValueExt::Inversed01(0.25f), 0.75f);
    EXPECT_EQ(ValueExt::Clamp(7, 0, 5), 5);
    EXPECT_EQ(ValueExt::Clamp01(-2.f), 0.f);
    EXPECT_FLOAT_EQ(ValueExt::Degs(ValueExt::Rads(90.f)), 90.f);
    EXPECT_EQ(ValueExt::Vector3(2.f), engine::Vector3(2.f, 2.f, 2.f));
}

TEST(ValueExt, DTimedUsesTheScaledFrameTime) {
    engine::Time::Reset();
    engine::Time::SetTimeScale(0.5f);
    // The scale is set before the frame begins: 4 * 0.1 * 0.5 = 0.2. The closing Reset keeps the
    // half speed from reaching later tests.
    engine::Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(ValueExt::DTimed(4.f), 0.2f);
    engine::Time::Reset();
}

TEST(ValueExt, GetRandomIntAddsOneByTheFractionInPercent) {
    engine::Random::Seed(21);
    std::map<int, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++counts[ValueExt::GetRandomInt(2.25f)];
    // Must come before the lookups below, because operator[] on a map inserts a missing key and
    // would change the size.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_NEAR(static_cast<double>(counts[3]) / draws, 0.25, 0.02);
    EXPECT_EQ(counts[2] + counts[3], draws);
    // A negative input loses its fraction and gets no random step.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(ValueExt::GetRandomInt(-1.5f), -1);
}

TEST(ValueExt, RandomIsInTheClosedRangeFromZero) {
    engine::Random::Seed(2);
    for (int i = 0; i < 500; ++i) {
        const float v = ValueExt::Random(-3.f);
        ASSERT_LE(v, 0.f);
        ASSERT_GE(v, -3.f);
    }
}
