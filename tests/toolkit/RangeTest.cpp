/*
 * Pins down the arithmetic of the float and integer ranges and of the types built from two of
 * them. Most checks give a range a hand-computed input and compare exactly, using floats whose
 * results come out without rounding error. Reversed and zero-length ranges recur, because a range
 * keeps its ends in the order given. The random tests seed the shared engine generator first, then
 * judge many draws by their extremes or by the set of values seen.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"
#include "toolkit/core/Range4F.h"
#include "toolkit/core/Range4I.h"
#include "toolkit/core/RangeCapF.h"
#include "toolkit/core/RangeF.h"
#include "toolkit/core/RangeI.h"

using toolkit::Range4F;
using toolkit::Range4I;
using toolkit::RangeCapF;
using toolkit::RangeF;
using toolkit::RangeI;

// Delta is end minus start and keeps its sign, 1 - 5 = -4, while Length drops it. Contains works
// on the sorted ends and counts both of them as inside.
TEST(RangeF, MeasuresOfAReversedRange) {
    const RangeF r(5.f, 1.f);
    EXPECT_EQ(r.Min(), 1.f);
    EXPECT_EQ(r.Max(), 5.f);
    EXPECT_EQ(r.Delta(), -4.f);
    EXPECT_EQ(r.Length(), 4.f);
    EXPECT_EQ(r.Sum(), 6.f);
    EXPECT_EQ(r.Mean(), 3.f);
    EXPECT_TRUE(r.Contains(3.f));
    EXPECT_TRUE(r.Contains(1.f));
    EXPECT_TRUE(r.Contains(5.f));
    EXPECT_FALSE(r.Contains(0.999f));
    EXPECT_FALSE(r.Contains(5.001f));
}

TEST(RangeF, LerpAndInverseLerp) {
    const RangeF r(0.f, 10.f);
    // Lerp and InvLerp clamp to the range, the Unclamped forms extrapolate: 1.5 gives 10 from one
    // and 15 from the other.
    EXPECT_EQ(r.Lerp(0.25f), 2.5f);
    EXPECT_EQ(r.Lerp(1.5f), 10.f);
    EXPECT_EQ(r.Lerp(-1.f), 0.f);
    EXPECT_EQ(r.LerpUnclamped(1.5f), 15.f);
    EXPECT_EQ(r.InvLerp(15.f), 1.f);
    EXPECT_EQ(r.InvLerpUnclamped(15.f), 1.5f);
    EXPECT_EQ(r.InvLerpUnclamped(-5.f), -0.5f);
    // A zero-length range has no delta to divide by, so both inverse forms answer 0 for a value
    // off the range.
    EXPECT_EQ(RangeF(2.f, 2.f).InvLerp(7.f), 0.f);
    EXPECT_EQ(RangeF(2.f, 2.f).InvLerpUnclamped(7.f), 0.f);
    // Measured from the start, whichever end is larger: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(RangeF(10.f, 0.f).InvLerp(2.5f), 0.75f);
}

TEST(RangeF, ClosestIgnoresTheOrderOfTheEnds) {
    for (const RangeF r : {RangeF(0.f, 10.f), RangeF(10.f, 0.f)}) {
        EXPECT_EQ(r.Closest(-3.f), 0.f);
        EXPECT_EQ(r.Closest(12.f), 10.f);
        EXPECT_EQ(r.Closest(4.f), 4.f);
    }
}

TEST(RangeF, IntersectionAndDistance) {
    EXPECT_TRUE(RangeF(1.f, 2.f).Intersects(RangeF(0.f, 4.f)));
    // Full containment counts as intersecting, yet PointIntersection is false for the same pair.
    EXPECT_FALSE(RangeF(1.f, 2.f).PointIntersection(RangeF(0.f, 4.f)));
    EXPECT_TRUE(RangeF(0.f, 4.f).Contains(RangeF(3.f, 1.f)));
    EXPECT_FALSE(RangeF(0.f, 4.f).Contains(RangeF(3.f, 5.f)));
    EXPECT_FALSE(RangeF(0.f, 1.f).Intersects(RangeF(3.f, 5.f)));
    // Distance is the gap between the nearest ends, 3 - 1 = 2, the same from either side and 0 on
    // overlap.
    EXPECT_EQ(RangeF(0.f, 1.f).Distance(RangeF(3.f, 5.f)), 2.f);
    EXPECT_EQ(RangeF(3.f, 5.f).Distance(RangeF(0.f, 1.f)), 2.f);
    EXPECT_EQ(RangeF(0.f, 1.f).Distance(RangeF(0.5f, 5.f)), 0.f);
    EXPECT_EQ(RangeF(0.f, 1.f).Distance(-2.f), 2.f);
    EXPECT_EQ(RangeF(1.f, 0.f).Distance(4.f), 3.f);
    EXPECT_EQ(RangeF(0.f, 1.f).Distance(0.5f), 0.f);
}

TEST(RangeF, RoundingToIntegerRanges) {
    // Ties go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2.
    EXPECT_EQ(RangeF(2.5f, 3.5f).RoundToInt(), RangeI(2, 4));
    EXPECT_EQ(RangeF(-2.5f, 0.5f).RoundToInt(), RangeI(-2, 0));
    EXPECT_EQ(RangeF(-1.5f, 1.5f).FloorToInt(), RangeI(-2, 1));
    EXPECT_EQ(RangeF(-1.5f, 1.5f).CeilToInt(), RangeI(-1, 2));
}

// Setting one end shifts the other by the same amount. The signed delta is what survives: (4, 1)
// has delta -3, so an end at 0 puts the start at 3 and the range stays reversed.
TEST(RangeF, RelativeMovesKeepTheDelta) {
    RangeF a(1.f, 4.f);
    a.SetRelativeStart(10.f);
    EXPECT_EQ(a, RangeF(10.f, 13.f));
    RangeF b(1.f, 4.f);
    b.SetRelativeEnd(0.f);
    EXPECT_EQ(b, RangeF(-3.f, 0.f));
    RangeF c(4.f, 1.f);
    c.SetRelativeEnd(0.f);
    EXPECT_EQ(c, RangeF(3.f, 0.f));
}

TEST(RangeF, DerivedRangesAndOperators) {
    const RangeF r(2.f, 6.f);
    // Apply scales each end by its own factor: 2 * 0.5 = 1 and 6 * 2 = 12.
    EXPECT_EQ(r.Apply(0.5f, 2.f), RangeF(1.f, 12.f));
    // MeasureOut keeps the start and puts the end at start + delta * t, unclamped: 2 + 4 * 0.25 =
    // 3, and t = -1 gives 2 - 4 = -2.
    EXPECT_EQ(r.MeasureOut(0.25f), RangeF(2.f, 3.f));
    EXPECT_EQ(r.MeasureOut(-1.f), RangeF(2.f, -2.f));
    EXPECT_EQ(r + 1, RangeF(3.f, 7.f));
    EXPECT_EQ(0.5f + r, RangeF(2.5f, 6.5f));
    EXPECT_EQ(r * 2.f, RangeF(4.f, 12.f));
    EXPECT_EQ(-1.f * r, RangeF(-2.f, -6.f));
}

TEST(RangeF, RandomStaysInsideTheClosedRangeInEitherOrder) {
    engine::Random::Seed(7);
    for (const RangeF r : {RangeF(-2.f, 3.f), RangeF(3.f, -2.f)}) {
        // Both begin outside the range on the wrong side, so the first draw replaces them.
        float lo = 10.f, hi = -10.f;
        for (int i = 0; i < 2000; ++i) {
            const float v = r.Random();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GE(lo, -2.f);
        EXPECT_LE(hi, 3.f);
        // The draws must also reach close to both ends. A 0.1 strip is 2% of the width of 5, so
        // 2000 uniform draws practically cannot all miss it.
        EXPECT_LT(lo, -1.9f);
        EXPECT_GT(hi, 2.9f);
    }
}

TEST(RangeI, Measures) {
    const RangeI r(7, 3);
    EXPECT_EQ(r.Min(), 3);
    EXPECT_EQ(r.Max(), 7);
    EXPECT_EQ(r.Delta(), -4);
    EXPECT_EQ(r.Length(), 4);
    EXPECT_EQ(r.GetFloatRange(), RangeF(7.f, 3.f));
}

// Interpolation on an integer range returns floats, and so do the ranges derived from it: half of
// (1, 2) ends at 1.5, which an int could not hold.
TEST(RangeI, FloatOperations) {
    const RangeI r(2, 6);
    EXPECT_EQ(r.Lerp(0.5f), 4.f);
    EXPECT_EQ(r.Lerp(2.f), 6.f);
    EXPECT_EQ(r.InvLerp(3.f), 0.25f);
    EXPECT_EQ(RangeI(4, 4).InvLerp(9.f), 0.f);
    EXPECT_EQ(r.Apply(0.5f, 0.5f), RangeF(1.f, 3.f));
    EXPECT_EQ(RangeI(1, 2).MeasureOut(0.5f), RangeF(1.f, 1.5f));
}

TEST(RangeI, RandomDrawsCoverExactlyTheirValues) {
    engine::Random::Seed(11);
    std::set<int> inc, exc, single;
    for (int i = 0; i < 500; ++i) {
        inc.insert(RangeI(3, 5).RandomInc());
        exc.insert(RangeI(3, 5).RandomExc());
        // With equal ends the exclusive draw has nothing left once the end is excluded, and it
        // must still return the start.
        single.insert(RangeI(3, 3).RandomExc());
    }
    EXPECT_EQ(inc, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(exc, (std::set<int>{3, 4}));
    EXPECT_EQ(single, (std::set<int>{3}));
}

// An inclusive draw that formed end + 1 as an int would overflow here, so both top values must
// still come up.
TEST(RangeI, RandomIncAtTheTopOfTheIntegerRange) {
    engine::Random::Seed(3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(RangeI(INT_MAX - 1, INT_MAX).RandomInc());
    EXPECT_EQ(seen, (std::set<int>{INT_MAX - 1, INT_MAX}));
}

TEST(Range4, StraightAndCrossLerp) {
    const Range4F r(RangeF(0.f, 10.f), RangeF(100.f, 200.f));
    // StraightLerp interpolates within each range and pairs the results. CrossLerp goes from the
    // first range to the second, start to start (0 to 100 gives 50) and end to end (10 to 200
    // gives 105).
    EXPECT_EQ(r.StraightLerp(0.5f), RangeF(5.f, 150.f));
    EXPECT_EQ(r.CrossLerp(0.5f), RangeF(50.f, 105.f));
    EXPECT_EQ(r.StraightLerp(3.f), RangeF(10.f, 200.f));
    const Range4I ri(RangeI(0, 10), RangeI(100, 200));
    EXPECT_EQ(ri.StraightLerp(0.25f), RangeF(2.5f, 125.f));
    // The factor is clamped, so -1 yields the first range unchanged.
    EXPECT_EQ(ri.CrossLerp(-1.f), RangeF(0.f, 10.f));
}

TEST(RangeCapF, MapsTheCapOntoTheRangeClamped) {
    const RangeCapF cap(RangeF(1.f, 2.f), RangeF(0.f, 100.f));
    EXPECT_EQ(cap.GetRangeValue(50.f), 1.5f);
    EXPECT_EQ(cap.GetRangeValue(-10.f), 1.f);
    EXPECT_EQ(cap.GetRangeValue(500.f), 2.f);
    const RangeCapF falling(RangeF(2.f, 1.f), RangeF(100.f, 0.f));
    // The value's position on the cap, (25 - 100) / (0 - 100) = 0.75, is applied to the range: 2 -
    // 0.75 = 1.25.
    EXPECT_EQ(falling.GetRangeValue(25.f), 1.25f);
    // A cap of zero length maps everything to the start of the range.
    EXPECT_EQ(RangeCapF(RangeF(1.f, 2.f), RangeF(5.f, 5.f)).GetRangeValue(9.f), 1.f);
}
