/*
 * Checks LinePath, a path along a list of points that can be cut or divided by length, together
 * with line and circle intersection and ballistic prediction. A path may share its list with the
 * caller or hold a copy, and it caches its length, so several tests compare list pointers as well
 * as contents. The expected points come from simple shapes whose lengths are whole numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ToolkitTestUtil.h"
#include "toolkit/trajectory/Geometry.h"
#include "toolkit/trajectory/LinePath.h"
#include "toolkit/trajectory/TracePredictor.h"

using engine::Vector2;
using engine::Vector3;
using toolkit::Geometry;
using toolkit::LinePath;
using toolkit::TracePredictor;
using toolkit_test::Near;
using Points = std::vector<Vector3>;

namespace {

// An L: 10 along x, then 10 along y; 20 long in all.
class LPath : public ::testing::Test {
protected:
    // Must stay declared before path: members are initialised in this order, and path is built
    // from points.
    std::shared_ptr<Points> points = std::make_shared<Points>(Points{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    LinePath path{points};
};

// The path alone holds the list here, so it can be returned by value and used as a temporary.
LinePath Straight() { return LinePath(std::make_shared<Points>(Points{{0, 0, 0}, {10, 0, 0}})); }

} // namespace

TEST_F(LPath, SharesTheListItWasMadeFrom) {
    EXPECT_EQ(path.Points(), points);
    EXPECT_EQ(path.Length(), 20.f);
    EXPECT_TRUE(path.Lineable());
    points->push_back({10, 10, 5});
    EXPECT_EQ(path.Points()->size(), 4u);
    // The shared list has already grown, but the length is cached; UpdatePath works it out again
    // as 10 + 10 + 5.
    EXPECT_EQ(path.Length(), 20.f);  // until the path is told
    path.UpdatePath();
    EXPECT_EQ(path.Length(), 25.f);
    EXPECT_EQ(path.Lines().size(), 3u);
}

TEST(LinePath, CopiesAnArray) {
    Points source{{0, 0, 0}, {0, 3, 4}};
    // Building from a span copies the points, so the change to source below does not reach the
    // path.
    LinePath path{std::span<const Vector3>(source)};
    source[1] = {100, 0, 0};
    EXPECT_EQ(path.Points()->at(1), Vector3(0, 3, 4));
    EXPECT_EQ(path.Length(), 5.f);
    // A single point makes no line.
    EXPECT_FALSE(LinePath(std::span<const Vector3>(source.data(), 1)).Lineable());
    // A null list is replaced by an empty one, so Points() can still be dereferenced.
    EXPECT_EQ(LinePath(nullptr).Points()->size(), 0u);
}

TEST_F(LPath, MeasureOutPathAtAndBeyondTheEndIsThePathItself) {
    // These compare pointers: at full length or more the result shares the original list, so
    // changing the result's points changes this path too.
    EXPECT_EQ(path.MeasureOutPath(20.f).Points(), points);
    EXPECT_EQ(path.MeasureOutPath(50.f).Points(), points);
}

TEST_F(LPath, MeasureOutPathOfNothingIsTheFirstPoint) {
    for (float length : {0.f, -3.f}) {
        const LinePath cut = path.MeasureOutPath(length);
        EXPECT_EQ(*cut.Points(), Points{Vector3(0, 0, 0)}) << length;
        EXPECT_EQ(cut.Length(), 0.f);
        // Unlike the full-length case, the cut has a list of its own.
        EXPECT_NE(cut.Points(), points);
    }
}

TEST_F(LPath, MeasureOutPathCutsInsideASegment) {
    // 15 uses up the first leg of 10 and 5 of the second, so the last point is (10, 5, 0). The
    // source list must stay untouched.
    const LinePath cut = path.MeasureOutPath(15.f);
    EXPECT_EQ(*cut.Points(), (Points{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
    EXPECT_FLOAT_EQ(cut.Length(), 15.f);
    EXPECT_EQ(points->size(), 3u);

    const LinePath atCorner = path.MeasureOutPath(10.f);
    // A cut exactly on a corner ends there, without adding the corner twice.
    EXPECT_EQ(*atCorner.Points(), (Points{{0, 0, 0}, {10, 0, 0}}));
    EXPECT_TRUE(Near(path.MeasureOutPoint(2.5f), Vector3(2.5f, 0, 0)));
    EXPECT_TRUE(Near(path.MeasureOutPoint(19.f), Vector3(10, 9, 0)));
    // A length past the end stops at the last point.
    EXPECT_EQ(path.MeasureOutPoint(99.f), Vector3(10, 10, 0));
}

TEST(LinePath, MeasuringAPathWithoutPoints) {
    const LinePath empty;
    EXPECT_TRUE(empty.MeasureOutPath(-1.f).Points()->empty());
    EXPECT_TRUE(empty.MeasureOutPath(5.f).Points()->empty());
    // Without points there is nothing to measure, and the zero vector comes back.
    EXPECT_EQ(empty.MeasureOutPoint(5.f), Vector3(0.f));
    EXPECT_TRUE(empty.MeasureEqualSegments(3, false).empty());
}

TEST(LinePath, EqualSegmentsOfAStraightPath) {
    // The flag leaves out the two ends. Dividing into n parts gives n + 1 points with the ends and
    // n - 1 without, so one part without ends is empty.
    EXPECT_EQ(Straight().MeasureEqualSegments(2, true), (Points{{5, 0, 0}}));
    EXPECT_EQ(Straight().MeasureEqualSegments(2, false), (Points{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}));
    EXPECT_EQ(Straight().MeasureEqualSegments(1, false), (Points{{0, 0, 0}, {10, 0, 0}}));
    EXPECT_TRUE(Straight().MeasureEqualSegments(1, true).empty());
    // A count of zero or less gives no points.
    EXPECT_TRUE(Straight().MeasureEqualSegments(0, false).empty());
    EXPECT_TRUE(Straight().MeasureEqualSegments(-2, false).empty());
}

TEST_F(LPath, EqualSegmentsAcrossCorners) {
    // Distances run along the path, round the corner: 20 / 4 = 5 apart.
    const Points four = path.MeasureEqualSegments(4, false);
    ASSERT_EQ(four.size(), 5u);
    const Points expected{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}};
    for (size_t i = 0; i < four.size(); ++i) EXPECT_TRUE(Near(four[i], expected[i])) << i;

    const Points three = path.MeasureEqualSegments(3, true);
    ASSERT_EQ(three.size(), 2u);
    // The step is 20 / 3, about 6.67. The second point is at about 13.33, which is 3.33 up the
    // second leg.
    EXPECT_TRUE(Near(three[0], Vector3(20.f / 3.f, 0, 0), 1e-4f));
    EXPECT_TRUE(Near(three[1], Vector3(10, 10.f / 3.f, 0), 1e-4f));
}

TEST(LinePath, EqualSegmentsOfAPathOfLengthZero) {
    const LinePath still(std::make_shared<Points>(Points{{1, 1, 1}, {1, 1, 1}}));
    // With no length to divide, the path's own points come back, even though the ends were to be
    // left out.
    EXPECT_EQ(still.MeasureEqualSegments(3, true), (Points{{1, 1, 1}, {1, 1, 1}}));
}

TEST(Geometry, LineThroughACircle) {
    // The order follows the direction from the first point to the second: the intersection farther
    // along comes first.
    const auto hits = Geometry::IntersectionPoint(Vector2(-2, 0), Vector2(2, 0), Vector2(0, 0), 1.f);
    EXPECT_TRUE(Near(hits[0], Vector2(1, 0)));
    EXPECT_TRUE(Near(hits[1], Vector2(-1, 0)));
    // The line is infinite: both points lie beyond p2.
    const auto beyond = Geometry::IntersectionPoint(Vector2(-5, 0), Vector2(-4, 0), Vector2(0, 0), 1.f);
    EXPECT_TRUE(Near(beyond[0], Vector2(1, 0)));
    EXPECT_TRUE(Near(beyond[1], Vector2(-1, 0)));

    // The line only touches the circle, so both results are the same point.
    const auto touch = Geometry::IntersectionPoint(Vector2(-1, 1), Vector2(1, 1), Vector2(0, 0), 1.f);
    EXPECT_TRUE(Near(touch[0], Vector2(0, 1)));
    EXPECT_EQ(touch[0], touch[1]);
}

TEST(Geometry, MissesGiveZeroPoints) {
    // The result has no separate sign for a miss: both points are zero, just as for a hit at the
    // origin.
    const auto miss = Geometry::IntersectionPoint(Vector2(-1, 3), Vector2(1, 3), Vector2(0, 0), 1.f);
    EXPECT_EQ(miss[0], Vector2(0.f));
    EXPECT_EQ(miss[1], Vector2(0.f));
    // Two equal points give no direction, so this counts as a miss although the point lies inside
    // the circle.
    const auto same = Geometry::IntersectionPoint(Vector2(0.5f, 0), Vector2(0.5f, 0), Vector2(0, 0), 1.f);
    EXPECT_EQ(same[0], Vector2(0.f));

    const auto middleOfMiss = Geometry::MiddlePoint(Vector2(-1, 3), Vector2(1, 3), Vector2(0, 0), 1.f);
    // The optional is filled even on a miss, with the middle of two zero points, so has_value()
    // does not tell whether the line hits.
    ASSERT_TRUE(middleOfMiss.has_value());
    EXPECT_EQ(*middleOfMiss, Vector2(0.f));
    // The line y = 3 passes 1 above the centre and cuts the circle at x = 4 ± √3, so the middle is
    // (4, 3).
    const auto chordMiddle = Geometry::MiddlePoint(Vector2(0, 3), Vector2(1, 3), Vector2(4, 2), 2.f);
    ASSERT_TRUE(chordMiddle.has_value());
    EXPECT_TRUE(Near(*chordMiddle, Vector2(4, 3)));
}

// The position is start + velocity * t + gravity * t² / 2. At t = 2 the height is 2 + 10 - 20 =
// -8, and at t = 0.5 it is 2 + 2.5 - 1.25 = 3.25.
TEST(TracePredictor, PredictMomentIsBallistic) {
    const Vector3 start(1, 2, 3), velocity(2, 5, 0), gravity(0, -10, 0);
    EXPECT_EQ(TracePredictor::PredictMoment(start, velocity, gravity, 0.f), start);
    EXPECT_TRUE(Near(TracePredictor::PredictMoment(start, velocity, gravity, 2.f), Vector3(5, -8, 3)));
    EXPECT_TRUE(Near(TracePredictor::PredictMoment(start, velocity, gravity, 0.5f), Vector3(2, 3.25f, 3)));
}
