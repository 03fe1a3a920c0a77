/*
 * Checks the static helpers of Handy against hand-worked values: angle folding, rectangle and
 * circle construction, interpolation, random draws and grid numbering. The random helpers draw
 * from the shared engine::Random stream, so every random test seeds it first and stays repeatable.
 * One of those tests replays the same draws by hand and compares exactly; others count outcomes
 * over many draws and allow a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ToolkitTestUtil.h"
#include "engine/core/Random.h"
#include "toolkit/ext/Handy.h"

using engine::Vector2;
using engine::Vector3;
using toolkit::Handy;
using toolkit::RangeF;
using toolkit::RangeI;
using toolkit_test::Near;

// Three ways to fold the same angle. Normalized lies in [0, 360), so -400 becomes 320. Circular
// drops whole turns but keeps the sign, so -400 becomes -40. Arced lies in (-180, 180], so 181
// becomes -179 and -180 becomes 180.
TEST(HandyAngles, FoldingTable) {
    struct Case {
        float in, normalized, circular, arced;
    };
    const Case cases[] = {
        {180.f, 180.f, 180.f, 180.f},   {-180.f, 180.f, -180.f, 180.f}, {181.f, 181.f, 181.f, -179.f},
        {-30.f, 330.f, -30.f, -30.f},   {720.f, 0.f, 0.f, 0.f},         {360.5f, 0.5f, 0.5f, 0.5f},
        {-400.f, 320.f, -40.f, -40.f},  {0.f, 0.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Handy::NormalizedAngle(c.in), c.normalized) << c.in;
        EXPECT_FLOAT_EQ(Handy::CircularAngle(c.in), c.circular) << c.in;
        EXPECT_FLOAT_EQ(Handy::ArcedAngle(c.in), c.arced) << c.in;
    }
    // The vector forms fold each component by itself: 270 - 360 = -90, while -90 is already in
    // range.
    EXPECT_EQ(Handy::ArcedAngles(Vector2(270.f, -90.f)), Vector2(-90.f, -90.f));
    EXPECT_EQ(Handy::NormalizedAngles(Vector3(-90.f, 450.f, 10.f)), Vector3(270.f, 90.f, 10.f));
}

// -1e-6 + 360 rounds to 360 in floats; the result must stay below 360.
TEST(HandyAngles, TinyNegativeAnglesNormalizeBelow360) {
    EXPECT_EQ(Handy::NormalizedAngle(-1e-6f), 0.f);
    EXPECT_LT(Handy::NormalizedAngle(-720.00001f), 360.f);
    // The arced form gives exactly 0 here too, not the tiny negative input.
    EXPECT_EQ(Handy::ArcedAngle(-1e-6f), 0.f);
}

// The helper maps d to 90 - d and normalizes it: 180 gives -90, which becomes 270. Applying it
// twice returns the angle only up to whole turns, hence the comparison with NormalizedAngle: 725
// gives 85, then 5.
TEST(HandyAngles, RepresentedAngleIsItsOwnInverse) {
    EXPECT_FLOAT_EQ(Handy::RepresentedAngle(0.f), 90.f);
    EXPECT_FLOAT_EQ(Handy::RepresentedAngle(90.f), 0.f);
    EXPECT_FLOAT_EQ(Handy::RepresentedAngle(180.f), 270.f);
    for (float d : {-45.f, 10.f, 135.f, 300.f, 725.f})
        EXPECT_NEAR(Handy::RepresentedAngle(Handy::RepresentedAngle(d)), Handy::NormalizedAngle(d), 1e-4f) << d;
}

TEST(HandyGeometry, RectanglesAndVectors) {
    // The second vector holds half extents: 1 - 2 = -1 and 1 - 1 = 0 for the corner, with size 4
    // by 2.
    EXPECT_EQ(Handy::MakeRectByCenter(Vector2(1, 1), Vector2(2, 1)), engine::Rect(-1, 0, 4, 2));
    // Here the second vector is the full size, so the corner is 1 - 2/2 = 0 and 1 - 1/2 = 0.5.
    EXPECT_EQ(Handy::MakeSizedRectByCenter(Vector2(1, 1), Vector2(2, 1)), engine::Rect(0, 0.5f, 2, 1));
    // Two opposite corners go in; the size is their difference, 4 - 1 = 3 by 3 - 2 = 1.
    EXPECT_EQ(Handy::MakeRectByExtremes(Vector2(1, 2), Vector2(4, 3)), engine::Rect(1, 2, 3, 1));
    // Start point, length, angle in degrees from the x axis: (1, 1) + 2 * (0, 1). The comparison
    // is approximate because the cosine of 90 degrees is not exactly 0 in floats.
    EXPECT_TRUE(Near(Handy::MakeVector2(Vector2(1, 1), 2.f, 90.f), Vector2(1, 3)));
    EXPECT_TRUE(Near(Handy::MakeVector2(2.f, 180.f), Vector2(-2, 0)));
    // The plane is x and z: going to 2D drops y, and coming back puts the 2D y into z with a
    // height of 0.
    EXPECT_EQ(Handy::RepresentPoint(Vector3(1, 2, 3)), Vector2(1, 3));
    EXPECT_EQ(Handy::RepresentPoint(Vector2(1, 2)), Vector3(1, 0, 2));
    EXPECT_FLOAT_EQ(Handy::Hypotenuse(3.f, 4.f), 5.f);
    EXPECT_EQ(Handy::Delta(2.f, 5.f), 3.f);
    int a = 1, b = 2;
    Handy::Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(HandyGeometry, FindCircle) {
    // Points on one line, or two equal points, define no circle and give an empty optional.
    EXPECT_FALSE(Handy::FindCircle(Vector2(0, 0), Vector2(1, 1), Vector2(2, 2)).has_value());
    EXPECT_FALSE(Handy::FindCircle(Vector2(0, 0), Vector2(0, 0), Vector2(2, 5)).has_value());
    const auto unit = Handy::FindCircle(Vector2(1, 0), Vector2(0, 1), Vector2(-1, 0));
    ASSERT_TRUE(unit.has_value());
    EXPECT_TRUE(Near(unit->center, Vector2(0, 0)));
    EXPECT_FLOAT_EQ(unit->radius, 1.f);
    // All three points are 2 away from (3, 2), which checks a centre off the origin.
    const auto shifted = Handy::FindCircle(Vector2(5, 2), Vector2(3, 4), Vector2(1, 2));
    ASSERT_TRUE(shifted.has_value());
    EXPECT_TRUE(Near(shifted->center, Vector2(3, 2)));
    EXPECT_FLOAT_EQ(shifted->radius, 2.f);
}

// The determinant is 1e-6 here: at the threshold there is no circle.
TEST(HandyGeometry, FindCircleThresholdIsExclusive) {
    EXPECT_FALSE(Handy::FindCircle(Vector2(0, 0), Vector2(1, 0), Vector2(2, 1e-6f)).has_value());
    // Measured from the first point the determinant is 1 * 1e-5 - 0 * 2 = 1e-5, just above the
    // threshold.
    EXPECT_TRUE(Handy::FindCircle(Vector2(0, 0), Vector2(1, 0), Vector2(2, 1e-5f)).has_value());
}

TEST(HandyInterpolation, InverseLerpForms) {
    // A span of zero length gives 0 instead of dividing by zero, in the clamped and the unclamped
    // forms.
    EXPECT_EQ(Handy::InverseLerp(5, 5, 7.f), 0.f);
    EXPECT_EQ(Handy::InverseLerp(0, 10, -5.f), 0.f);
    EXPECT_EQ(Handy::InverseLerpUnclamped(0, 10, -5.f), -0.5f);
    EXPECT_EQ(Handy::InverseLerpUnclamped(0.f, 10.f, 25.f), 2.5f);
    // A range may run downwards: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Handy::InverseLerp(RangeF(10.f, 0.f), 2.5f), 0.75f);
    EXPECT_EQ(Handy::InverseLerp(RangeI(0, 4), 5.f), 1.f);
    EXPECT_EQ(Handy::InverseLerpUnclamped(RangeI(0, 4), 5.f), 1.25f);
    EXPECT_EQ(Handy::InverseLerpUnclamped(RangeF(3.f, 3.f), 5.f), 0.f);
    // The clamped form treats a factor of 2 as 1 and stops at the end; the unclamped one goes on
    // to 2 + 2 * 2 = 6.
    EXPECT_EQ(Handy::Lerp(2.f, 4.f, 2.f), 4.f);
    EXPECT_EQ(Handy::LerpUnclamped(2.f, 4.f, 2.f), 6.f);
}

TEST(HandyInterpolation, EasedFactors) {
    struct Case {
        const char* name;
        float (*fn)(float, float, float);
        float at0, atHalf, at1;
    };
    // The expected factors are rounded to three decimals, hence the 1e-3 tolerance below. Medium
    // and Hard neither start at exactly 0 nor end at exactly 1.
    const Case cases[] = {
        {"NlerpLite", &Handy::NlerpLite, 0.f, 0.669f, 1.f},
        {"NlerpMedium", &Handy::NlerpMedium, 0.048f, 0.793f, 0.982f},
        {"NlerpHard", &Handy::NlerpHard, 0.050f, 0.813f, 0.980f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.fn(0.f, 1.f, 0.f), c.at0, 1e-3f) << c.name;
        EXPECT_NEAR(c.fn(0.f, 1.f, 0.5f), c.atHalf, 1e-3f) << c.name;
        EXPECT_NEAR(c.fn(0.f, 1.f, 1.f), c.at1, 1e-3f) << c.name;
        // The factor scales the span from start to end.
        EXPECT_NEAR(c.fn(10.f, 20.f, 0.5f), 10.f + 10.f * c.atHalf, 1e-2f) << c.name;
    }
    EXPECT_EQ(Handy::NlerpLite(0.f, 1.f, 1.f), 1.f);  // 1.0005 clamped
    // Medium accepts a factor above 1 and caps the result: 1.2 gives 1, although 1 gives about
    // 0.982. Hard treats 5 like 1 and stays at about 0.980.
    EXPECT_EQ(Handy::NlerpMedium(0.f, 1.f, 1.2f), 1.f);
    EXPECT_EQ(Handy::NlerpHard(0.f, 1.f, 5.f), Handy::NlerpHard(0.f, 1.f, 1.f));
}

// Seeding twice with the same value lets the test make the helper's draws itself and demand exact
// equality. Changing the order, number or bounds of the draws in the helper breaks it.
TEST(HandyRandom, DrawsFollowTheDocumentedOrder) {
    engine::Random::Seed(42);
    // The bounds are centre plus and minus half extent: 1 ± 2 for x, drawn first, then 2 ± 5 for
    // y.
    const float x = engine::Random::Range(-1.f, 3.f);
    const float y = engine::Random::Range(-3.f, 7.f);
    engine::Random::Seed(42);
    EXPECT_EQ(Handy::RandomSquarePoint(Vector2(1, 2), Vector2(2, 5)), Vector2(x, y));

    engine::Random::Seed(43);
    // The angle is drawn before the distance; swapped, the same stream would give another point.
    const float angle = engine::Random::Range(0.f, 360.f);
    const float distance = engine::Random::Range(0.f, 4.f);
    engine::Random::Seed(43);
    EXPECT_EQ(Handy::RandomCirclePoint(Vector2(1, 1), 4.f), Handy::MakeVector2(Vector2(1, 1), distance, angle));
}

TEST(HandyRandom, SimpleDrawsTakeBothValues) {
    engine::Random::Seed(8);
    std::set<bool> bools;
    std::set<int> signs;
    // Both start outside the possible range, so the first draw replaces them.
    float lo = 1000.f, hi = -1000.f;
    for (int i = 0; i < 500; ++i) {
        bools.insert(Handy::RandomBool());
        signs.insert(Handy::RandomSign());
        const float d = Handy::RandomDegrees();
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        // The argument is a percentage: 100 must succeed on every draw, and a negative chance must
        // never succeed.
        ASSERT_TRUE(Handy::GetRandom(100.f));
        ASSERT_FALSE(Handy::GetRandom(-1.f));
    }
    EXPECT_EQ(bools, (std::set<bool>{false, true}));
    EXPECT_EQ(signs, (std::set<int>{-1, 1}));
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 360.f);
    EXPECT_GT(hi - lo, 350.f);
}

TEST(HandyRandom, GetRandomChance) {
    engine::Random::Seed(12);
    int hits = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) hits += Handy::GetRandom(30.f) ? 1 : 0;
    // The standard deviation of this share is about 0.003, so 0.02 leaves ample room while still
    // catching a wrong chance.
    EXPECT_NEAR(static_cast<double>(hits) / draws, 0.3, 0.02);
}

TEST(HandyRandom, RandomIndexesAreDistinct) {
    engine::Random::Seed(4);
    for (int round = 0; round < 50; ++round) {
        const auto picked = Handy::GetRandomIndexes(10, 4);
        ASSERT_EQ(picked.size(), 4u);
        // A set drops duplicates, so keeping all 4 entries proves the indexes distinct. It is also
        // sorted, so its ends are the smallest and largest index.
        const std::set<int> unique(picked.begin(), picked.end());
        ASSERT_EQ(unique.size(), 4u);
        ASSERT_GE(*unique.begin(), 0);
        ASSERT_LT(*unique.rbegin(), 10);
    }
    // Asking for 5 out of 3 gives all 3 once. Their order is random, so they are sorted before
    // comparing.
    auto all = Handy::GetRandomIndexes(3, 5);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Handy::GetRandomIndexes(0, 3).empty());
    EXPECT_TRUE(Handy::GetRandomIndexes(5, -1).empty());
}

// The fraction is the chance of rounding up, so a whole number such as 3 must come back unchanged
// every time.
TEST(HandyRandom, ExtractIntRandomly) {
    engine::Random::Seed(19);
    std::map<int, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        ASSERT_EQ(Handy::ExtractIntRandomly(3.f), 3);
        ++counts[Handy::ExtractIntRandomly(3.999f)];
    }
    // Only 3 and 4 may occur. The check comes before counts[4] is read, because operator[] would
    // insert a missing key.
    ASSERT_EQ(counts.size(), 2u);
    // The expected chance of a 4 is 0.99, not 0.999: the tolerance of 0.005 shuts the latter out.
    EXPECT_NEAR(static_cast<double>(counts[4]) / draws, 0.99, 0.005);
    // A negative value goes toward zero, and one too large for an int stops at INT32_MAX.
    EXPECT_EQ(Handy::ExtractIntRandomly(-2.9f), -2);
    EXPECT_EQ(Handy::ExtractIntRandomly(3e9f), INT32_MAX);
}

TEST(HandyGrid, GridNumberIsRowMajor) {
    // The number is row * columns + column, so 2 * 5 + 3 = 13.
    EXPECT_EQ(Handy::GridNumber(2, 3, 5), 13);
    EXPECT_EQ(Handy::GridNumber(toolkit::GridPosition(0, 4), 5), 4);
    EXPECT_EQ(Handy::GridNumber(toolkit::GridPosition(1, 0), 5), 5);
}
