/*
 * Checks the helpers for vectors, rectangles and point lists with inputs whose results can be
 * worked out by hand, such as 3-4-5 triangles. Edge cases get their own checks: vectors too short
 * to have a direction, points on or outside a rectangle, and lists too short to form a line. The
 * sampling test seeds Random and looks at the extremes of many draws instead of single values.
 */
#include <gtest/gtest.h>

#include "ToolkitTestUtil.h"
#include "engine/core/Random.h"
#include "toolkit/ext/PointsExt.h"
#include "toolkit/ext/RectExt.h"
#include "toolkit/ext/VectorExt.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using toolkit::PointsExt;
using toolkit::RectExt;
using toolkit::VectorExt;
using toolkit_test::Near;

TEST(VectorExt, NewLengthOfAVectorWithoutDirectionIsZero) {
    EXPECT_EQ(VectorExt::NewLength(Vector3(0.f), 5.f), Vector3(0.f));
    // Very short vectors are treated like zero ones, since dividing by such a length would blow
    // rounding noise up into a direction.
    EXPECT_EQ(VectorExt::NewLength(Vector3(1e-6f, 0.f, 0.f), 5.f), Vector3(0.f));
    EXPECT_EQ(VectorExt::NewLength(Vector2(0.f, 1e-5f), 5.f), Vector2(0.f));
    // The length is 5, so reaching 10 doubles each component. A negative length, as in the next
    // check, also reverses the direction.
    EXPECT_TRUE(Near(VectorExt::NewLength(Vector3(0.f, 3.f, 4.f), 10.f), Vector3(0, 6, 8)));
    EXPECT_TRUE(Near(VectorExt::NewLength(Vector2(3.f, 4.f), -1.f), Vector2(-0.6f, -0.8f)));
}

TEST(VectorExt, Angles) {
    // The angle is that of the offset from the first point to the second, in degrees
    // counter-clockwise from +x. From (1, 1) to (0, 1) the offset is (-1, 0), hence 180; downwards
    // gives -90, not 270.
    EXPECT_FLOAT_EQ(VectorExt::FindAngle(Vector2(0, 0), Vector2(0, 1)), 90.f);
    EXPECT_FLOAT_EQ(VectorExt::FindAngle(Vector2(1, 1), Vector2(0, 1)), 180.f);
    EXPECT_FLOAT_EQ(VectorExt::FindAngle(Vector2(1, 1), Vector2(1, 0)), -90.f);
    EXPECT_FLOAT_EQ(VectorExt::GetAngle(Vector2(1, 1)), 45.f);
    // The length 5 is kept and only the direction is replaced; the old angle is not added to. Near
    // is needed because the cosine of 90 degrees is not exactly 0 in floats.
    EXPECT_TRUE(Near(VectorExt::NewVectorAngle(Vector2(3, 4), 90.f), Vector2(0, 5)));
}

TEST(VectorExt, SwizzlesAndComponentEdits) {
    const Vector3 v(1, 2, 3);
    EXPECT_EQ(VectorExt::GetXZ(v), Vector2(1, 3));
    EXPECT_EQ(VectorExt::Forward2(v), Vector2(1, 3));
    EXPECT_EQ(VectorExt::GetZX(v), Vector2(3, 1));
    EXPECT_EQ(VectorExt::GetYZ(v), Vector2(2, 3));
    EXPECT_EQ(VectorExt::GetZY(v), Vector2(3, 2));
    // The second component lands in z and y becomes 0, the reverse of GetXZ. The Vector3
    // conversion below keeps it in y.
    EXPECT_EQ(VectorExt::GetXyZ(Vector2(1, 2)), Vector3(1, 0, 2));
    EXPECT_EQ(VectorExt::Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(VectorExt::Vector2(v), Vector2(1, 2));
    EXPECT_EQ(VectorExt::WithY(v, 9.f), Vector3(1, 9, 3));
    EXPECT_EQ(VectorExt::PlusZ(v, 1.f), Vector3(1, 2, 4));
    EXPECT_EQ(VectorExt::MultX(Vector2(2, 3), 4.f), Vector2(8, 3));
    EXPECT_EQ(VectorExt::Plus(v, 1.f), Vector3(2, 3, 4));
    EXPECT_EQ(v, Vector3(1, 2, 3));
}

TEST(VectorExt, Measures) {
    EXPECT_FLOAT_EQ(VectorExt::Mean(Vector3(1, 2, 6)), 3.f);
    EXPECT_FLOAT_EQ(VectorExt::Mean(Vector2(1, 2)), 1.5f);
    EXPECT_EQ(VectorExt::Min(Vector3(4, -2, 3)), -2.f);
    EXPECT_EQ(VectorExt::Max(Vector3(4, -2, 3)), 4.f);
    EXPECT_EQ(VectorExt::Abs(Vector3(-1, 2, -3)), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(VectorExt::Distance(Vector2(0, 0), Vector2(3, 4)), 5.f);
    EXPECT_EQ(VectorExt::DivideBy(Vector3(4, 6, 8), Vector3(2, 3, 4)), Vector3(2.f));
}

TEST(RectExt, GrowingKeepsTheCenter) {
    // Extended adds the amount on every side, so the size grows by twice as much: 2 + 2 * 1 = 4.
    // Expanded adds it once to the whole size: 2 + 1 = 3. Both must move the corner to hold the
    // center at (2, 2).
    const Rect r(1.f, 1.f, 2.f, 2.f);
    const Rect extended = RectExt::Extended(r, Vector2(1, 1));
    EXPECT_EQ(extended.size(), Vector2(4, 4));
    EXPECT_EQ(extended.center(), r.center());
    const Rect expanded = RectExt::Expanded(r, Vector2(1, 1));
    EXPECT_EQ(expanded.size(), Vector2(3, 3));
    EXPECT_EQ(expanded.center(), r.center());
    EXPECT_EQ(RectExt::GetExtents(r), Vector2(1, 1));
}

TEST(RectExt, FitIntoAndDistance) {
    const Rect r(0.f, 0.f, 4.f, 2.f);
    // Each coordinate is clamped on its own: x -1 rises to 0 and y 5 drops to 2.
    EXPECT_EQ(RectExt::FitInto(r, Vector2(-1, 5)), Vector2(0, 2));
    EXPECT_EQ(RectExt::FitInto(r, Vector2(4, 2)), Vector2(4, 2));
    EXPECT_EQ(RectExt::FitInto(r, Vector2(1, 1)), Vector2(1, 1));
    // Measured from the nearest point of the rectangle, here (4, 2), so the offset is (3, 4).
    // Points inside are at distance 0.
    EXPECT_FLOAT_EQ(RectExt::Distance(r, Vector2(7, 6)), 5.f);
    EXPECT_EQ(RectExt::Distance(r, Vector2(2, 1)), 0.f);
}

TEST(RectExt, RandomPointsCoverTheRectangle) {
    engine::Random::Seed(9);
    const Rect r(-1.f, 2.f, 4.f, 1.f);
    // Both start beyond the rectangle on the far side, so the first draw replaces them.
    Vector2 lo(100.f), hi(-100.f);
    for (int i = 0; i < 2000; ++i) {
        const Vector2 p = RectExt::RandomPoint(r);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_GE(lo.x, -1.f);
    EXPECT_GE(lo.y, 2.f);
    EXPECT_LE(hi.x, 3.f);
    EXPECT_LE(hi.y, 3.f);
    // With an even spread, a 0.05 strip along the left edge is 1/80 of the width and catches about
    // 25 of the 2000 draws.
    EXPECT_TRUE(Near(lo, Vector2(-1, 2), 0.05f));
    EXPECT_TRUE(Near(hi, Vector2(3, 3), 0.05f));
}

TEST(PointsExt, LengthAndLines) {
    const std::vector<Vector3> pts{{0, 0, 0}, {3, 4, 0}, {3, 4, 2}};
    // The legs measure 5 and 2. Three points give two lines, each starting where the one before
    // ended.
    EXPECT_FLOAT_EQ(PointsExt::GetTotalLength(pts), 7.f);
    EXPECT_EQ(PointsExt::GetTotalLength({Vector3(1.f)}), 0.f);
    const auto lines = PointsExt::GetLines(pts);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Start(), Vector3(3, 4, 0));
    EXPECT_EQ(lines[1].End(), Vector3(3, 4, 2));
    EXPECT_TRUE(PointsExt::GetLines({Vector3(1.f)}).empty());
    // An empty list needs its own check, since an unsigned size minus one would wrap to a huge
    // count.
    EXPECT_TRUE(PointsExt::GetLines({}).empty());
}
