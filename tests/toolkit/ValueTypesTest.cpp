/*
 * Checks the small value types that level data and components are built from: ranges,
 * orientations, transformations, circles, lines, grid cells and blends. One group fixes the field
 * names and their order as data sees them; the others construct values, combine them and compare
 * the results. Exact equality is used where the inputs pass through simple arithmetic, and Near
 * where trigonometry or square roots bring in rounding. The random test seeds the generator first,
 * so its draws repeat from run to run.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "ToolkitTestUtil.h"
#include "engine/core/Random.h"
#include "toolkit/core/BlendBW.h"
#include "toolkit/core/BlendHSB.h"
#include "toolkit/core/BlendRGB.h"
#include "toolkit/core/Circle.h"
#include "toolkit/core/ColorHSB.h"
#include "toolkit/core/GridPosition.h"
#include "toolkit/core/GridSize.h"
#include "toolkit/core/Line.h"
#include "toolkit/core/Orientation.h"
#include "toolkit/core/Orientation2D.h"
#include "toolkit/core/Range4F.h"
#include "toolkit/core/Range4I.h"
#include "toolkit/core/RangeCapF.h"
#include "toolkit/core/Transformation.h"
#include "toolkit/core/Transformation2D.h"
#include "toolkit/ext/DirectionExt.h"
#include "toolkit/ext/GridExt.h"

using engine::Vector2;
using engine::Vector3;
using toolkit_test::FieldNames;
using toolkit_test::Near;
using namespace toolkit;

using Names = std::vector<std::string>;

// The scene loader reads these names from level data.
TEST(ValueTypeFields, DeclaredInOrderWithTheirDataNames) {
    // Whole lists are compared, so a renamed, added, dropped or reordered field fails. Renaming
    // one in a type means changing the level data with it.
    EXPECT_EQ(FieldNames<RangeF>(), (Names{"start", "end"}));
    EXPECT_EQ(FieldNames<RangeI>(), (Names{"start", "end"}));
    EXPECT_EQ(FieldNames<Range4F>(), (Names{"startRange", "endRange"}));
    EXPECT_EQ(FieldNames<Range4I>(), (Names{"startRange", "endRange"}));
    EXPECT_EQ(FieldNames<RangeCapF>(), (Names{"range", "cap"}));
    EXPECT_EQ(FieldNames<Orientation>(), (Names{"position", "angles"}));
    EXPECT_EQ(FieldNames<Orientation2D>(), (Names{"position", "angle"}));
    EXPECT_EQ(FieldNames<Transformation>(), (Names{"orientation", "scale"}));
    EXPECT_EQ(FieldNames<Transformation2D>(), (Names{"orientation", "scale"}));
    EXPECT_EQ(FieldNames<Circle>(), (Names{"center", "radius"}));
    // The capitals belong to the data names here and in ColorHSB; making them match the lower-case
    // names of the other types would break the lookup.
    EXPECT_EQ(FieldNames<Line>(), (Names{"Start", "End"}));
    EXPECT_EQ(FieldNames<GridPosition>(), (Names{"row", "column"}));
    EXPECT_EQ(FieldNames<GridSize>(), (Names{"rows", "columns"}));
    EXPECT_EQ(FieldNames<ColorHSB>(), (Names{"Hue", "Sat", "Br"}));
    EXPECT_EQ(FieldNames<BlendRGB>(), (Names{"color", "value", "customAlpha", "alpha"}));
    EXPECT_EQ(FieldNames<BlendBW>(), (Names{"value", "customAlpha", "alpha"}));
    EXPECT_EQ(FieldNames<BlendHSB>(), (Names{"blend", "humanValues", "customAlpha", "alpha"}));
}

TEST(Orientation, ConstructorsAndSum) {
    EXPECT_EQ(Orientation(Vector3(1, 2, 3)).angles, Vector3(0.f));
    // A single angle is a heading: it goes into y, and x and z stay 0.
    EXPECT_EQ(Orientation(Vector3(1, 2, 3), 45.f).angles, Vector3(0, 45, 0));
    EXPECT_EQ(Orientation(Vector3(1, 2, 3), 45.f).AngleY(), 45.f);
    EXPECT_EQ(Orientation::Zero(), Orientation(Vector3(0.f), Vector3(0.f)));
    // Angles are added per component without wrapping or composing rotations: 10 - 10 = 0, 20 + 5
    // = 25, 30 + 0 = 30.
    const Orientation sum = Orientation(Vector3(1, 2, 3), Vector3(10, 20, 30)) +
                            Orientation(Vector3(1, 1, 1), Vector3(-10, 5, 0));
    EXPECT_EQ(sum, Orientation(Vector3(2, 3, 4), Vector3(0, 25, 30)));
}

TEST(Orientation, DirectionIsUpTurnedByTheAngles) {
    // With no angles the direction is plain up, and the position has no influence on it.
    EXPECT_TRUE(Near(Orientation(Vector3(5.f)).Direction(), Vector3(0, 1, 0)));
    // Pitching forward by 90 lays the launch direction along +z; rolling by 90 along -x.
    EXPECT_TRUE(Near(Orientation(Vector3(0.f), Vector3(90, 0, 0)).Direction(), Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(Orientation(Vector3(0.f), Vector3(0, 0, 90)).Direction(), Vector3(-1, 0, 0)));
    // Yaw turns +z towards +x, so a forward pitch followed by a yaw of 90 points along +x.
    EXPECT_TRUE(Near(Orientation(Vector3(0.f), Vector3(90, 90, 0)).Direction(), Vector3(1, 0, 0)));
}

TEST(Transformation, ReadsTheOrientation) {
    const Transformation t(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(2.f));
    EXPECT_EQ(t.Position(), Vector3(1, 2, 3));
    EXPECT_EQ(t.Angles(), Vector3(4, 5, 6));
    EXPECT_EQ(t.scale, Vector3(2.f));
    // The 2D type accepts a 3D position and drops its z.
    const Transformation2D t2(Vector3(1, 2, 3), 30.f, Vector2(2, 3));
    EXPECT_EQ(t2.Position(), Vector2(1, 2));
    EXPECT_EQ(t2.Angle(), 30.f);
    EXPECT_EQ(t2.scale, Vector2(2, 3));
    EXPECT_EQ(Orientation2D(Vector2(1, 2)).angle, 0.f);
}

TEST(Circle, FitIntoProjectsOutsidePointsOntoTheRim) {
    const Circle c(Vector2(0, 0), 1.f);
    // The point lies at distance 5, so its offset from the center is scaled by 1/5: (3, 4) becomes
    // (0.6, 0.8).
    EXPECT_TRUE(Near(c.FitInto(Vector2(3, 4)), Vector2(0.6f, 0.8f)));
    // The rim belongs to the circle, so a point on it comes back unchanged, without rounding from
    // a rescale.
    EXPECT_TRUE(c.ContainsPoint(Vector2(0, 1)));
    EXPECT_EQ(c.FitInto(Vector2(0, 1)), Vector2(0, 1));
    EXPECT_EQ(c.FitInto(Vector2(0.2f, -0.3f)), Vector2(0.2f, -0.3f));
    // Each coordinate is below the radius but the distance is about 1.13, so a check per axis
    // would wrongly accept it.
    EXPECT_FALSE(c.ContainsPoint(Vector2(0.8f, 0.8f)));
    // The offset is taken from the center, not the origin: (0, -10) shortens to (0, -2), which
    // gives (10, 8).
    EXPECT_TRUE(Near(Circle(Vector2(10, 10), 2.f).FitInto(Vector2(10, 0)), Vector2(10, 8)));
}

TEST(Circle, RandomPointsStayInsideAndGatherTowardsTheCenter) {
    engine::Random::Seed(5);
    const Circle c(Vector2(3, -2), 2.f);
    int inner = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const Vector2 p = c.RandomPoint();
        // The small margin absorbs float rounding for draws close to the rim.
        ASSERT_LE(glm::distance(p, c.center), 2.f + 1e-5f);
        if (glm::distance(p, c.center) < 1.f) ++inner;
    }
    // A uniform distance puts half the points in the inner half radius (an even spread
    // over the area would put a quarter there).
    EXPECT_NEAR(static_cast<double>(inner) / draws, 0.5, 0.05);
}

TEST(Line, MeasuresAndOffsets) {
    Line line(Vector3(0, 0, 0), Vector3(2, 0, 0));
    // The fraction is clamped to 0..1, so the result never leaves the segment: 1.5 gives the end
    // and -1 the start.
    EXPECT_EQ(line.GetInterPoint(1.5f), Vector3(2, 0, 0));
    EXPECT_EQ(line.GetInterPoint(-1.f), Vector3(0, 0, 0));
    EXPECT_EQ(line.GetInterPoint(0.25f), Vector3(0.5f, 0, 0));
    EXPECT_EQ(line.Length(), 2.f);
    EXPECT_EQ(line.Middle(), Vector3(1, 0, 0));

    // GetOffseted returns a moved copy and leaves the line alone, while ApplyOffset below moves
    // the line itself.
    const Line shifted = line.GetOffseted(Vector3(0, 1, 0));
    EXPECT_EQ(shifted.Start(), Vector3(0, 1, 0));
    EXPECT_EQ(line.Start(), Vector3(0, 0, 0));
    line.ApplyOffset(Vector3(0, 0, 5));
    EXPECT_EQ(line, Line(Vector3(0, 0, 5), Vector3(2, 0, 5)));
    // A copy shares nothing with its source, so moving the end of the original afterwards must not
    // show in it.
    const Line copy(line);
    line.SetEnd(Vector3(9.f));
    EXPECT_EQ(copy.End(), Vector3(2, 0, 5));
}

TEST(Grid, PositionsCompareAndHashByBothFields) {
    EXPECT_EQ(GridPosition(1, 2) + GridPosition(3, -1), GridPosition(4, 1));
    EXPECT_NE(GridPosition(1, 2), GridPosition(2, 1));
    // The third cell repeats the first and must be merged, while (1, 2) and (2, 1) must stay
    // apart. This needs equality and hash to agree: equal cells must have equal hashes.
    std::unordered_set<GridPosition> cells{GridPosition(1, 2), GridPosition(2, 1), GridPosition(1, 2)};
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells.count(GridPosition(2, 1)));
    EXPECT_EQ(GridPosition::Zero(), GridPosition(0, 0));
}

TEST(Grid, SizeTakesTheWidthFirst) {
    // The constructor takes width then height, so 3 becomes the columns and 2 the rows.
    // GridPosition goes the other way, row first, which makes the two easy to mix up.
    const GridSize size(3, 2);
    EXPECT_EQ(size.rows, 2);
    EXPECT_EQ(size.columns, 3);
    EXPECT_EQ(size.width(), 3);
    EXPECT_EQ(size.height(), 2);
    EXPECT_EQ(size.Area(), 6);
    const GridSize sum = size + GridSize(1, 10);
    EXPECT_EQ(sum.columns, 4);
    EXPECT_EQ(sum.rows, 12);
}

TEST(Grid, NumberAndOffsets) {
    // Cells are numbered row by row: 2 * 5 + 3 = 13.
    EXPECT_EQ(GridExt::GridNumber(GridPosition(2, 3), 5), 13);
    struct Case {
        Direction dir;
        int offset;
        GridPosition expected;
    };
    // Up lowers the row and Left lowers the column. A negative offset moves the opposite way, so
    // Right by -2 goes from column 4 to 2. A value outside the enum leaves the cell where it is.
    const Case cases[] = {
        {Direction::Up, 1, {3, 4}},   {Direction::Down, 1, {5, 4}},   {Direction::Left, 1, {4, 3}},
        {Direction::Right, 1, {4, 5}}, {Direction::Up, 3, {1, 4}},     {Direction::Right, -2, {4, 2}},
        {static_cast<Direction>(9), 1, {4, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridExt::MakeOffset(GridPosition(4, 4), c.dir, c.offset), c.expected)
            << "direction " << static_cast<int>(c.dir) << " offset " << c.offset;
    // The offset defaults to one cell.
    EXPECT_EQ(GridExt::MakeOffset(GridPosition(4, 4), Direction::Up), GridPosition(3, 4));
}

TEST(Grid, DirectionKinds) {
    EXPECT_TRUE(DirectionExt::IsHorizontal(Direction::Left));
    EXPECT_TRUE(DirectionExt::IsHorizontal(Direction::Right));
    EXPECT_FALSE(DirectionExt::IsHorizontal(Direction::Up));
    EXPECT_TRUE(DirectionExt::IsVertical(Direction::Down));
    EXPECT_FALSE(DirectionExt::IsVertical(Direction::Left));
    // A value outside the enum counts as vertical, although MakeOffset does not move for it.
    EXPECT_TRUE(DirectionExt::IsVertical(static_cast<Direction>(9)));
}
