/*
 * Tests the predicted flight path of a launched body against hand-computed points. Each fixture
 * test gets its own world, adds box walls where a hit is wanted, and calls ConstructPath with a
 * launch, a step, a length limit, a time limit and a layer mask. A limit of -1 means no limit, so
 * a path ends at whichever comes first of a hit and the limits in force. The results are compared
 * point by point, and the last test checks how a path object holds its points and its hit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TestWorld.h"
#include "ToolkitTestUtil.h"
#include "engine/core/ProjectSettings.h"
#include "engine/world/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "toolkit/trajectory/PredictedPath.h"
#include "toolkit/trajectory/TracePredictor.h"

using engine::Vector3;
using toolkit::Orientation;
using toolkit::PredictedPath;
using toolkit::TracePredictor;
using toolkit_test::Near;
using Points = std::vector<Vector3>;

namespace {

const engine::LayerMask kEverything(engine::Physics::kAllLayers);
const Vector3 kNoGravity(0.f);

class Trajectory : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = testing_support::MakeWorld();

    // Size is the full extent, centred on the position: a centre at y = -0.5 with height 1 has its
    // top at y = 0.
    engine::BoxCollider* Wall(const Vector3& center, const Vector3& size, const char* layer = "Default") {
        engine::SceneObject* o = world->CreateObject("Wall");
        o->SetLayer(engine::LayerMask::NameToLayer(layer));
        o->transform().SetPosition(center);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
};

::testing::AssertionResult SamePoints(const PredictedPath& path, const Points& expected, float eps = 1e-4f) {
    const Points& actual = *path.path.Points();
    // Sizes are compared first because the loop indexes both lists with the same counter.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (auto r = Near(actual[i], expected[i], eps); !r) return r << " at point " << i;
    return ::testing::AssertionSuccess();
}

} // namespace

// Four steps of 0.25 s already reach the limit of 1 s, and one more step, clamped to that limit,
// repeats the last point. The repeat adds nothing to the length.
TEST_F(Trajectory, ATimeLimitOnAWholeStepEndsOnTheSamePointTwice) {
    const auto path = TracePredictor::ConstructPath(Vector3(0.f), {1.f, 0.f, 0.f}, kNoGravity, 0.25f, -1.f, 1.f,
                                                    kEverything);
    EXPECT_TRUE(SamePoints(path, {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {0.75f, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
    EXPECT_FALSE(path.WasHit());
    EXPECT_FLOAT_EQ(path.path.Length(), 1.f);

    // With 0.9 s the limit falls inside the fourth step, so the clamped point is a new one and
    // nothing is doubled.
    const auto between = TracePredictor::ConstructPath(Vector3(0.f), {1.f, 0.f, 0.f}, kNoGravity, 0.25f, -1.f, 0.9f,
                                                       kEverything);
    EXPECT_TRUE(SamePoints(between, {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {0.75f, 0, 0}, {0.9f, 0, 0}}));
}

TEST_F(Trajectory, PointsComeFromTheLaunchUnderGravity) {
    const Vector3 start(0.f, 1.f, 0.f), v(2.f, 10.f, 0.f), g(0.f, -10.f, 0.f);
    const auto path = TracePredictor::ConstructPath(start, v, g, 0.1f, -1.f, 0.45f, kEverything);
    const Points& p = *path.path.Points();
    // The launch, four whole steps up to 0.4 s, and a last step clamped to 0.45 s.
    ASSERT_EQ(p.size(), 6u);
    // Each point must match the closed-form position at its own time, so no error may build up
    // from step to step.
    for (size_t k = 0; k < 5; ++k)
        EXPECT_TRUE(Near(p[k], TracePredictor::PredictMoment(start, v, g, 0.1f * static_cast<float>(k))));
    EXPECT_TRUE(Near(p[5], TracePredictor::PredictMoment(start, v, g, 0.45f)));
}

TEST_F(Trajectory, ALengthAndATimeLimitInTheSameStep) {
    // The second step is clamped to 0.8 s (x = 8), then cut back to the 7 units allowed.
    const auto path = TracePredictor::ConstructPath(Vector3(0.f), {10.f, 0.f, 0.f}, kNoGravity, 0.5f, 7.f, 0.8f,
                                                    kEverything);
    EXPECT_TRUE(SamePoints(path, {{0, 0, 0}, {5, 0, 0}, {7, 0, 0}}));
    EXPECT_NEAR(path.path.Length(), 7.f, 1e-5f);
}

TEST_F(Trajectory, AHitEndsThePathAtTheHitPoint) {
    engine::BoxCollider* ground = Wall({0.f, -0.5f, 0.f}, {100.f, 1.f, 100.f});
    // Both limits are off, so only the ground can end this path.
    const auto path = TracePredictor::ConstructPath(Vector3(0.f, 4.f, 0.f), {2.f, 0.f, 0.f}, {0.f, -10.f, 0.f}, 0.1f,
                                                    -1.f, -1.f, kEverything);
    ASSERT_TRUE(path.WasHit());
    EXPECT_EQ(path.hitInfo->collider.get(), ground);
    EXPECT_NEAR(path.path.Points()->back().y, 0.f, 1e-3f);
    EXPECT_TRUE(Near(path.path.Points()->back(), path.hitInfo->point));
    // 0.89 s to fall 4 units: eight steps in the air, the hit in the ninth.
    EXPECT_EQ(path.path.Points()->size(), 10u);

    // Off the mask the ground is not there: the path falls through to its time limit.
    const auto through = TracePredictor::ConstructPath(Vector3(0.f, 4.f, 0.f), {2.f, 0.f, 0.f}, {0.f, -10.f, 0.f},
                                                       0.1f, -1.f, 2.f, ~1u);  // all but "Default"
    EXPECT_FALSE(through.WasHit());
    // After 2 s the height is 4 - 0.5 * 10 * 2 * 2 = -16.
    EXPECT_NEAR(through.path.Points()->back().y, -16.f, 1e-3f);
}

// One step covers 20 units, so the trace meets the wall at 10 although only 6 units are allowed.
// The path ends at 6 while the hit keeps its point at 10: a reported hit does not mean that the
// path reaches it.
TEST_F(Trajectory, AHitBeyondTheLengthLimitIsCutBackButStillReported) {
    Wall({10.5f, 0.f, 0.f}, {1.f, 10.f, 10.f});  // its face at x = 10
    const auto path = TracePredictor::ConstructPath(Vector3(0.f), {20.f, 0.f, 0.f}, kNoGravity, 1.f, 6.f, -1.f,
                                                    kEverything);
    EXPECT_TRUE(SamePoints(path, {{0, 0, 0}, {6, 0, 0}}));
    ASSERT_TRUE(path.WasHit());
    EXPECT_TRUE(Near(path.hitInfo->point, {10.f, 0.f, 0.f}, 1e-3f));
}

// The shorter overloads must equal the full one with the left-out values filled in: gravity from
// Physics, no time limit as -1, and velocity from orientation, mass and impulse.
TEST_F(Trajectory, EveryFormMeetsTheFirst) {
    // Set before any path is built, because the forms without a gravity argument depend on this
    // global value.
    engine::Physics::SetGravity({0.f, -3.f, 0.f});
    const Vector3 g = engine::Physics::gravity();
    const Orientation start({1.f, 2.f, 3.f}, {30.f, 20.f, 10.f});
    const float mass = 2.f, impulse = 10.f;
    // An impulse of 10 on a mass of 2 gives a speed of 5 along the start direction.
    const Vector3 v = start.Direction() * (impulse / mass);
    const float step = 0.1f, len = 6.f, time = 0.8f;
    const auto reference = [&](float maxTime) {
        return TracePredictor::ConstructPath(start.position, v, g, step, len, maxTime, kEverything);
    };
    const std::vector<std::pair<PredictedPath, PredictedPath>> forms = {
        {TracePredictor::ConstructPath(start.position, v, g, step, len, kEverything), reference(-1.f)},
        {TracePredictor::ConstructPath(start.position, v, step, len, time, kEverything), reference(time)},
        {TracePredictor::ConstructPath(start.position, v, step, len, kEverything), reference(-1.f)},
        {TracePredictor::ConstructPath(start, mass, impulse, g, step, len, time, kEverything), reference(time)},
        {TracePredictor::ConstructPath(start, mass, impulse, g, step, len, kEverything), reference(-1.f)},
        {TracePredictor::ConstructPath(start, mass, impulse, step, len, time, kEverything), reference(time)},
        {TracePredictor::ConstructPath(start, mass, impulse, step, len, kEverything), reference(-1.f)},
    };
    for (size_t i = 0; i < forms.size(); ++i) {
        // The full form counts as the first, so index 0 is reported as form 2.
        EXPECT_TRUE(SamePoints(forms[i].first, *forms[i].second.path.Points())) << "form " << i + 2;
        // Guards against two trivially short paths passing as equal.
        EXPECT_GT(forms[i].first.path.Points()->size(), 3u);
    }
    // The length limit ends the unlimited forms, the time limit (0.8 s) the others.
    EXPECT_NEAR(reference(-1.f).path.Length(), len, 1e-4f);
    EXPECT_LT(reference(time).path.Length(), len);
}

// Such a step would never advance the time, so the result is the start point alone, even with both
// limits set.
TEST_F(Trajectory, AStepThatIsNotAboveZeroGivesTheLaunchAlone) {
    for (float step : {0.f, -0.1f}) {
        const auto path = TracePredictor::ConstructPath(Vector3(1.f), Vector3(1.f), kNoGravity, step, 5.f, 1.f,
                                                        kEverything);
        EXPECT_TRUE(SamePoints(path, {Vector3(1.f)}));
    }
}

TEST(PredictedPath, KeepsAListCopiesASpanAndCarriesItsHit) {
    auto list = std::make_shared<Points>(Points{{0, 0, 0}, {3, 4, 0}});
    engine::RaycastHit hit;
    hit.point = {3, 4, 0};
    const PredictedPath shared(list, hit);
    // Compares the pointers, not the points: a list handed over as a shared pointer is kept and
    // shared, not copied.
    EXPECT_EQ(shared.path.Points(), list);
    EXPECT_TRUE(shared.WasHit());
    EXPECT_EQ(shared.hitInfo->point, Vector3(3, 4, 0));
    EXPECT_EQ(shared.path.Length(), 5.f);

    Points array{{0, 0, 0}, {0, 0, 2}};
    // Braces are needed here, since with parentheses the line would declare a function taking a
    // span named array.
    const PredictedPath copied{std::span<const Vector3>(array)};
    // Overwriting the source after construction shows that the path holds its own copy of a span's
    // points.
    array[1] = {9, 9, 9};
    EXPECT_EQ(copied.path.Points()->at(1), Vector3(0, 0, 2));
    EXPECT_FALSE(copied.WasHit());
    // The hit is optional for a ready-made line path too, and WasHit depends on whether one was
    // passed.
    EXPECT_TRUE(PredictedPath(toolkit::LinePath(list), hit).WasHit());
    EXPECT_FALSE(PredictedPath(toolkit::LinePath(list)).WasHit());
}
