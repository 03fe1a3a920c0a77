/*
 * Checks the outlines that the toolkit's shapes write into an edge collider, and the scaling of
 * lengths to the screen. Most tests make an object with a collider and a shape in a fresh world,
 * set the shape's fields, have it build, and read the points back from the collider. Building is
 * reached in three ways: by a direct call, through Validate, which corrects the fields first, or,
 * for the circle, by running a frame. Expected point counts follow from the straight sides, two
 * points each, and the arcs, `rounded` points plus two ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestWorld.h"
#include "ToolkitTestUtil.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/world/World.h"
#include "engine/input/Input.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "toolkit/shapes/CircleEdge2D.h"
#include "toolkit/shapes/OpenRoundedEdge2D.h"
#include "toolkit/shapes/RoundedRectEdge2D.h"
#include "toolkit/shapes/ScreenRecalc.h"
#include "toolkit/shapes/SharpEdge2D.h"

using engine::EdgeCollider2D;
using engine::Vector2;
using toolkit_test::Near;
using Outline = std::vector<Vector2>;

namespace {

// googletest constructs the fixture anew for each test, so no test sees another's objects.
class EdgeShapes : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = testing_support::MakeWorld();

    // Puts a collider and then a shape on a new object, and hands back both. A second call makes a
    // second object and points `edge` at its collider, leaving the first as it was.
    template <class Shape>
    Shape* Make(EdgeCollider2D** edge) {
        engine::SceneObject* o = world->CreateObject("Shape");
        *edge = o->AddComponent<EdgeCollider2D>();
        return o->AddComponent<Shape>();
    }
};

::testing::AssertionResult SamePoints(const Outline& actual, const Outline& expected, float eps = 1e-5f) {
    // The sizes are compared first, so the loop below can index both lists by the same `i`.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (auto r = Near(actual[i], expected[i], eps); !r) return r << " at point " << i;
    return ::testing::AssertionSuccess();
}

} // namespace

// Four points stand 90 degrees apart, counterclockwise from (radius, 0), and the start is repeated
// to close the loop: five points in all.
TEST_F(EdgeShapes, CircleOfFourPointsClosesOnItsStart) {
    EdgeCollider2D* edge = nullptr;
    auto* circle = Make<toolkit::CircleEdge2D>(&edge);
    circle->points = 4;
    circle->radius = 2.f;
    world->RunFrame();  // built before the first frame
    EXPECT_TRUE(SamePoints(edge->points(), {{2, 0}, {0, 2}, {-2, 0}, {0, -2}, {2, 0}}));
}

// With `rounded` 0 an arc keeps only its two ends, so the outline has 4 x 2 side points and 4 x 2
// arc points, 16 in all.
TEST_F(EdgeShapes, RoundedRectWithoutIntermediatePointsCutsItsCornersStraight) {
    EdgeCollider2D* edge = nullptr;
    auto* rect = Make<toolkit::RoundedRectEdge2D>(&edge);
    rect->width = 2.f;
    rect->height = 2.f;
    rect->radius = 0.5f;
    rect->rounded = 0;
    rect->MakeCollider();
    // Each arc is its two ends, repeated by the straight sides around it.
    EXPECT_TRUE(SamePoints(edge->points(), {{1, -0.5f}, {1, 0.5f},      // right side
                                            {1, 0.5f}, {0.5f, 1},        // top-right arc
                                            {0.5f, 1}, {-0.5f, 1},       // top
                                            {-0.5f, 1}, {-1, 0.5f},      // top-left arc
                                            {-1, 0.5f}, {-1, -0.5f},     // left side
                                            {-1, -0.5f}, {-0.5f, -1},    // bottom-left arc
                                            {-0.5f, -1}, {0.5f, -1},     // bottom
                                            {0.5f, -1}, {1, -0.5f}}));   // bottom-right arc, closing
}

TEST_F(EdgeShapes, RoundedRectArcsRunThroughTheirCorners) {
    EdgeCollider2D* edge = nullptr;
    auto* rect = Make<toolkit::RoundedRectEdge2D>(&edge);
    rect->width = 4.f;
    rect->height = 2.f;
    rect->radius = 0.5f;
    rect->rounded = 32;
    rect->MakeCollider();
    const Outline& p = edge->points();
    // Four sides of 2 points make 8, and four arcs of 32 + 2 points make 136: 144 together.
    ASSERT_EQ(p.size(), 8u + 4u * 34u);
    EXPECT_TRUE(Near(p.front(), p.back()));
    // The top-right arc: 34 points a radius away from its center, from 0 to 90 degrees.
    for (size_t i = 2; i < 2 + 34; ++i) EXPECT_NEAR(glm::distance(p[i], Vector2(1.5f, 0.5f)), 0.5f, 1e-5f);
    // The arc's center lies a radius inside the corner, at (4/2 - 0.5, 2/2 - 0.5) = (1.5, 0.5), so
    // the arc starts at x = 1.5 + 0.5 and ends at y = 0.5 + 0.5.
    EXPECT_TRUE(Near(p[2], {2.f, 0.5f}));
    EXPECT_TRUE(Near(p[2 + 33], {1.5f, 1.f}));
    for (const Vector2& q : p) {
        EXPECT_LE(std::fabs(q.x), 2.f + 1e-5f);
        EXPECT_LE(std::fabs(q.y), 1.f + 1e-5f);
    }
}

// Width and height keep their defaults of 1, so each point falls on a corner half a unit from both
// axes. The arcs shrink to a spot but still give their 3 + 2 points each, 28 with the sides.
TEST_F(EdgeShapes, RoundedRectOfRadiusZeroIsAPlainRectangle) {
    EdgeCollider2D* edge = nullptr;
    auto* rect = Make<toolkit::RoundedRectEdge2D>(&edge);
    rect->radius = 0.f;
    rect->rounded = 3;
    rect->MakeCollider();
    ASSERT_EQ(edge->pointCount(), 8 + 4 * 5);
    for (const Vector2& q : edge->points()) {
        EXPECT_NEAR(std::fabs(q.x), 0.5f, 1e-6f);
        EXPECT_NEAR(std::fabs(q.y), 0.5f, 1e-6f);
    }
}

TEST_F(EdgeShapes, OpenRoundedShapeStopsAtTheBottomOfTheLeftSide) {
    EdgeCollider2D* edge = nullptr;
    auto* open = Make<toolkit::OpenRoundedEdge2D>(&edge);
    open->width = 2.f;
    open->height = 4.f;
    open->radius = 0.5f;
    open->rounded = 2;
    open->MakeCollider();
    const Outline& p = edge->points();
    // Three sides of 2 points and two arcs of 2 + 2 points: 14, with no bottom side and no closing
    // point.
    ASSERT_EQ(p.size(), 6u + 2u * 4u);
    // Both ends stop a radius above the bottom edge: -4/2 + 0.5 = -1.5.
    EXPECT_TRUE(Near(p.front(), {1.f, -1.5f}));
    EXPECT_TRUE(Near(p.back(), {-1.f, -1.5f}));
}

TEST_F(EdgeShapes, SharpShapeWithDefaults) {
    EdgeCollider2D* edge = nullptr;
    auto* sharp = Make<toolkit::SharpEdge2D>(&edge);
    sharp->MakeCollider();
    EXPECT_TRUE(SamePoints(edge->points(),
                           {{0, -0.5f}, {0.5f, -0.375f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.375f}, {0, -0.5f}}));
    // The offset is added to the tip's default place: (0 + 0.25, -0.5 - 1) = (0.25, -1.5). The tip
    // is both the first and the last point, so both must move for the outline to stay closed.
    sharp->bottomOffset = {0.25f, -1.f};
    sharp->MakeCollider();
    EXPECT_TRUE(Near(edge->points().front(), {0.25f, -1.5f}));
    EXPECT_TRUE(Near(edge->points().back(), {0.25f, -1.5f}));
}

TEST_F(EdgeShapes, DesignerChangesCorrectTheValuesFirst) {
    EdgeCollider2D* edge = nullptr;
    auto* circle = Make<toolkit::CircleEdge2D>(&edge);
    circle->radius = -3.f;
    circle->points = 0;
    // Validate corrects the fields and then rebuilds, so the collider already shows the corrected
    // values without a frame being run.
    circle->Validate();
    EXPECT_EQ(circle->radius, 0.f);
    EXPECT_EQ(circle->points, 1);
    // One point of a circle of radius 0, and its repeat that closes the outline.
    EXPECT_TRUE(SamePoints(edge->points(), {{0, 0}, {0, 0}}));

    auto* rect = Make<toolkit::RoundedRectEdge2D>(&edge);
    rect->width = -1.f;
    rect->height = -2.f;
    rect->radius = -0.5f;
    rect->rounded = -4;
    rect->Validate();
    EXPECT_EQ(rect->width, 0.f);
    EXPECT_EQ(rect->height, 0.f);
    EXPECT_EQ(rect->radius, 0.f);
    EXPECT_EQ(rect->rounded, 0);
    // A rectangle of no size still has its full count, 8 + 4 x 2 points.
    EXPECT_EQ(edge->pointCount(), 16);

    auto* sharp = Make<toolkit::SharpEdge2D>(&edge);
    sharp->width = -1.f;
    sharp->sharpness = -2.f;  // not corrected
    sharp->Validate();
    EXPECT_EQ(sharp->width, 0.f);
    EXPECT_EQ(sharp->sharpness, -2.f);
}

TEST_F(EdgeShapes, OnlyTheCircleRebuildsOutsideTheEditor) {
    EdgeCollider2D* edge = nullptr;
    Make<toolkit::RoundedRectEdge2D>(&edge);
    // Two marker points that no rounded rectangle would have; if a frame rebuilt the shape, the
    // count would change.
    edge->SetPoints({{0, 0}, {1, 1}});
    world->RunFrames(2);
    EXPECT_EQ(edge->pointCount(), 2);

    // The correction is an operation designers reach by name.
    const auto* type = engine::ComponentRegistry::Get().Find("RoundedRectEdge2D");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindOperation("Validate"), nullptr);
    (*type->FindOperation("Validate"))(edge->gameObject().GetComponent<toolkit::RoundedRectEdge2D>());
    // The fields were left alone, so this also fixes the default `rounded` at 32, for 32 + 2
    // points an arc.
    EXPECT_EQ(edge->pointCount(), 8 + 4 * 34);
}

// Running a frame, validating and building must each get by without a collider; the lack shows
// only as a configuration fault.
TEST_F(EdgeShapes, ShapesWithoutAnEdgeColliderDoNothing) {
    engine::SceneObject* o = world->CreateObject("Bare");
    auto* circle = o->AddComponent<toolkit::CircleEdge2D>();
    world->RunFrame();
    circle->Validate();
    o->AddComponent<toolkit::SharpEdge2D>()->MakeCollider();
    std::vector<std::string> faults;
    circle->ConfigurationFaults(faults);
    EXPECT_EQ(faults.size(), 1u);
}

TEST_F(EdgeShapes, EveryShapeOffersItsOperationsByNameAndNeedsACollider) {
    // Validate is the shapes' shared one; each builds by its own name.
    const std::pair<const char*, const char*> shapes[] = {{"CircleEdge2D", "CreateCircle"},
                                                          {"RoundedRectEdge2D", "MakeCollider"},
                                                          {"OpenRoundedEdge2D", "MakeCollider"},
                                                          {"SharpEdge2D", "MakeCollider"}};
    for (const auto& [name, build] : shapes) {
        SCOPED_TRACE(name);
        const auto* type = engine::ComponentRegistry::Get().Find(name);
        ASSERT_NE(type, nullptr);
        // The names must come in this order, the shape's own builder before the shared Validate.
        EXPECT_EQ(type->OperationNames(true), (std::vector<std::string>{build, "Validate"}));
        engine::SceneObject* o = world->CreateObject("Bare");
        engine::Component* shape = o->AddComponent(type->create());
        (*type->FindOperation("Validate"))(shape);
        std::vector<std::string> faults;
        shape->ConfigurationFaults(faults);
        // An ASSERT, because front() on an empty vector is undefined.
        ASSERT_FALSE(faults.empty());
        EXPECT_EQ(faults.front(), "needs an EdgeCollider2D on the same object");
    }
}

TEST(ScreenRecalc, ScalesFromTheReferenceScreen) {
    // The screen size is static and outlives this test, so it is kept here and put back at the
    // end. The checks between are EXPECTs, which do not return early and skip that.
    const int w = engine::Screen::width(), h = engine::Screen::height();
    engine::Screen::SetSize(720, 1560);
    // Lengths scale by the screen's size over the reference's, 1125 wide and 2436 high: 1125 x 720
    // / 1125 = 720, and 243.6 x 1560 / 2436 = 156.
    EXPECT_FLOAT_EQ(toolkit::ScreenRecalc::WidthRecalc(1125.f), 720.f);
    EXPECT_NEAR(toolkit::ScreenRecalc::HeightRecalc(243.6f), 156.f, 1e-3f);
    EXPECT_FLOAT_EQ(toolkit::ScreenRecalc::WidthRecalc(0.f), 0.f);
    engine::Screen::SetSize(w, h);
}
