/*
 * Loads a small JSON scene into a real World and runs it frame by frame to check that path and
 * follower components work together through scene data, transforms and triggers. The fixture
 * writes the scene, loads it and keeps a pointer to the log component that the triggers call. The
 * follower tests set a speed, run frames and compare the transform with the path and the log with
 * the expected calls. The other tests build objects in code, to check projection under a transform
 * and how incomplete data is reported. Times become frames at 60 per second, so a speed in units
 * per second fixes the frame on which a trigger is due.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"

using namespace engine;

namespace spline_component_test {

// The target of the triggers' data-bound calls.
class CrossLog : public Component {
public:
    // Calls are kept in the order they arrive, so comparing the whole list checks order and count
    // at once.
    std::vector<std::string> calls;
    void Stop() { calls.push_back("Stop"); }
    void Turn() { calls.push_back("Turn"); }
    // The strings given here are the ones the scene's "method" entries use.
    static void Operations(OperationTable<CrossLog>& ops) {
        ops.Add("Stop", &CrossLog::Stop);
        ops.Add("Turn", &CrossLog::Turn);
    }
};
SKY_COMPONENT(CrossLog, Component);

// A straight path 10 units long along +z, its points given local to an object at x = 5,
// and a bent one through points of a half circle round the origin, from +x to -x.
constexpr const char* kScene = R"({"objects": [
    {"name": "Log", "components": [{"type": "CrossLog"}]},
    {"name": "Straight", "position": [5, 0, 0], "components": [{"type": "SplineComputer",
        "points": [[0, 0, 0], [0, 0, 10]],
        "triggerGroups": [{"name": "Stops", "triggers": [
            {"position": 0.5, "name": "Middle",
             "onCross": [{"target": "Log", "component": "CrossLog", "method": "Stop"}]}]}]}]},
    {"name": "Walker", "components": [{"type": "SplineFollower", "spline": "Straight", "follow": true,
        "followSpeed": 5}]},
    {"name": "Bend", "components": [{"type": "SplineComputer",
        "points": [[10, 0, 0], [7.0710678, 0, 7.0710678], [0, 0, 10], [-7.0710678, 0, 7.0710678], [-10, 0, 0]],
        "triggerGroups": [{"name": "Stops", "triggers": [
            {"position": 0.25, "name": "First",
             "onCross": [{"target": "Log", "component": "CrossLog", "method": "Stop"}]},
            {"position": 0.75, "name": "Second",
             "onCross": [{"target": "Log", "component": "CrossLog", "method": "Turn"},
                         {"target": "Log", "component": "CrossLog", "method": "Stop"}]}]}]}]},
    {"name": "Rider", "components": [{"type": "SplineFollower", "spline": "Bend", "startPosition": 0}]}
]})";

class SplineComponentTest : public ::testing::Test {
protected:
    // The scene file has to be written before the world loads it. An error logged by then fails
    // here, and a fatal failure in SetUp makes gtest skip the test body, so the tests never run on
    // a half-loaded scene.
    void SetUp() override {
        assets.Write("scenes/Paths.json", kScene);
        world = testing_support::MakeWorld(assets.dir());
        ASSERT_TRUE(world->LoadSceneNow("Paths"));
        for (const auto& line : Log::Lines()) ASSERT_NE(line.level, LogLevel::Error) << line.text;
        log = world->FindByPath("/Log")->GetComponent<CrossLog>();
    }
    // The lookup result is used unchecked, so the path must name an object in the scene.
    SplineFollower* Follower(const char* path) { return world->FindByPath(path)->GetComponent<SplineFollower>(); }
    SplineComputer* Computer(const char* path) { return world->FindByPath(path)->GetComponent<SplineComputer>(); }
    // Rounds to whole frames, since a product such as 0.9f * 60 may fall just under 54 and
    // truncation would then lose a frame.
    void Seconds(float s) { world->RunFrames(int(std::lround(s * 60.f))); }

    // Declared before the world, so it is destroyed after it.
    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
    CrossLog* log = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

TEST_F(SplineComponentTest, FollowerOnAStraightPathRaisesTheBoundCallOnceAndStopsAtTheEnd) {
    SplineFollower* walker = Follower("/Walker");
    Transform& t = walker->transform();
    // The first local point is the origin, so the object's x = 5 gives the world position.
    ExpectNear(t.position(), {5.f, 0.f, 0.f}, 1e-5f, "placed on the start when loaded");
    double raisedAt = -1.0;
    int codeCalls = 0;
    Event<>* passed = Computer("/Straight")->TriggerEvent(0, 0);
    ASSERT_NE(passed, nullptr);
    passed->Add(HandlerId{}, [&] {
        ++codeCalls;
        // Reads the follower's fraction while the event is being raised, to show which frame
        // raised it.
        raisedAt = walker->result();
    });

    Seconds(0.9f);  // 4.5 of 10 units
    EXPECT_TRUE(log->calls.empty());
    ExpectNear(t.position(), {5.f, 0.f, 4.5f}, 1e-3f);
    ExpectNear(t.forward(), Vectors::Forward, 1e-5f, "facing along the path");
    // 12 more frames bring the follower to 5.5 units, past the trigger at 5.
    Seconds(0.2f);
    EXPECT_EQ(log->calls, std::vector<std::string>{"Stop"});
    EXPECT_EQ(codeCalls, 1);
    EXPECT_GE(raisedAt, 0.5);
    // One frame covers 5/60 of a unit, or 1/120 of the path, so the fraction must lie in 0.5 to
    // about 0.5083.
    EXPECT_LT(raisedAt, 0.5 + 5.0 / 60.0 / 10.0);  // on the frame that reached it

    // Halting holds the follower; resuming carries it on to the end, where it stays.
    walker->SetFollow(false);
    const Vector3 held = t.position();
    Seconds(0.5f);
    EXPECT_EQ(t.position(), held);
    walker->SetFollow(true);
    // Two seconds would cover 10 units where about 4.5 remain, so the follower has to be held at
    // the end. It still counts as following there.
    Seconds(2.f);
    EXPECT_EQ(walker->result(), 1.0);
    ExpectNear(t.position(), {5.f, 0.f, 10.f}, 1e-5f, "at the end");
    EXPECT_TRUE(walker->follow());
    EXPECT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(codeCalls, 1);
}

TEST_F(SplineComponentTest, FollowerOnABendStaysOnThePathTurnsWithItAndRaisesEachTriggerOnce) {
    SplineComputer* bend = Computer("/Bend");
    SplineFollower* rider = Follower("/Rider");
    Follower("/Walker")->SetFollow(false);  // its trigger calls the same log
    EXPECT_FALSE(rider->follow());
    rider->SetFollowSpeed(float(bend->Length() / 2.0));  // the whole path in 2 s
    rider->SetFollow(true);

    std::vector<size_t> callsAt;  // log size after each frame
    // The path takes 120 frames; the other 30 check that resting at the end keeps the pose and
    // raises nothing more.
    for (int frame = 0; frame < 150; ++frame) {
        world->RunFrame();
        callsAt.push_back(log->calls.size());
        const Transform& t = rider->transform();
        const double f = rider->result();
        ExpectNear(t.position(), bend->Evaluate(f), 1e-4f, "on the path");
        ExpectNear(t.forward(), bend->Tangent(f), 1e-4f, "facing the way of the path");
    }
    // The last two calls come from one trigger, in the order its onCross list gives them.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Stop", "Turn", "Stop"}));
    // The first stop came at a quarter (frame 30 of 120), the second at three quarters.
    EXPECT_EQ(callsAt[28], 0u);
    // Index i holds the count after frame i + 1, so index 31 is frame 32. Checking a frame or two
    // to either side of the due frame leaves room for rounding in the summed steps.
    EXPECT_EQ(callsAt[31], 1u);
    EXPECT_EQ(callsAt[88], 1u);
    // Both calls of the second trigger have arrived, hence a jump from 1 to 3.
    EXPECT_EQ(callsAt[91], 3u);
    EXPECT_EQ(rider->result(), 1.0);
    ExpectNear(rider->transform().position(), {-10.f, 0.f, 0.f}, 1e-4f, "at the end");
}

TEST_F(SplineComponentTest, ProjectionFindsTheNearestPointInWorldSpaceWithinTheRange) {
    // Local points under a moved, turned and scaled object: the path runs from x = 5 to 15.
    SceneObject* obj = SceneObject::Create("Turned");
    obj->transform().SetPosition({5.f, 0.f, 0.f});
    // The turn takes local +z to world +x, and the scale of 2 makes the 5 local units 10 in the
    // world.
    obj->transform().SetEulerAngles({0.f, 90.f, 0.f});
    obj->transform().SetLocalScale(Vector3(2.f));
    auto* path = obj->AddComponent<SplineComputer>();
    path->SetPoints({{0.f, 0.f, 0.f}, {0.f, 0.f, 5.f}});
    EXPECT_NEAR(path->Length(), 10.0, 1e-6);
    // The offsets in y and z are square to the path and drop out, leaving (11 - 5) / 10 = 0.6.
    EXPECT_NEAR(path->Project({11.f, 3.f, -2.f}), 0.6, 1e-6);
    // The nearest place, 0.6, lies below the range, so the answer is the range's near end.
    EXPECT_NEAR(path->Project({11.f, 3.f, -2.f}, 0.7, 1.0), 0.7, 1e-9);
    EXPECT_EQ(path->Project({-40.f, 0.f, 0.f}), 0.0);
    ExpectNear(path->Evaluate(0.6), {11.f, 0.f, 0.f}, 1e-4f);

    // Moving the object moves the path.
    obj->transform().SetPosition({5.f, 1.f, 0.f});
    // Nothing but the transform was touched, so the path must follow it without its points being
    // set again.
    ExpectNear(path->Evaluate(0.0), {5.f, 1.f, 0.f}, 1e-5f);
    EXPECT_NEAR(path->Project({15.f, 1.f, 4.f}), 1.0, 1e-9);

    // On the bend, the point found is the nearest of a dense sampling. Near the centre the
    // distance hardly changes along the path, so only the distance is compared there.
    struct Probe {
        Vector3 point;
        bool sharpMinimum;
    };
    SplineComputer* bend = Computer("/Bend");
    for (const Probe& p : {Probe{{3.f, 2.f, 4.f}, true}, Probe{{-12.f, 0.f, 1.f}, true}, Probe{{0.f, 0.f, 0.5f}, false}}) {
        const double found = bend->Project(p.point);
        double best = 0.0, bestDistance = 1e30;
        // The half circle is roughly 31 units long, so the samples lie about 0.0016 apart, close
        // enough for the tolerances below.
        for (int i = 0; i <= 20000; ++i) {
            const double f = i / 20000.0;
            const double d = glm::distance(bend->Evaluate(f), p.point);
            // The strict comparison keeps the first of equally near samples.
            if (d < bestDistance) bestDistance = d, best = f;
        }
        EXPECT_NEAR(glm::distance(bend->Evaluate(found), p.point), bestDistance, 1e-4) << p.point.x;
        if (p.sharpMinimum) {
            EXPECT_NEAR(found, best, 1e-3) << p.point.x;
        }
    }
}

TEST_F(SplineComponentTest, BadPathDataIsReportedByTheComponents) {
    SceneObject* obj = SceneObject::Create("Loose");
    auto* follower = obj->AddComponent<SplineFollower>();
    auto* path = obj->AddComponent<SplineComputer>();
    path->SetPoints({{0.f, 0.f, 0.f}});
    std::vector<std::string> faults;
    follower->ConfigurationFaults(faults);
    // Both calls append to the same list, so the order of the calls decides which fault has which
    // index.
    path->ConfigurationFaults(faults);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("spline"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("points"), std::string::npos) << faults[1];

    // A follower without a path does nothing and stays put.
    follower->SetFollow(true);
    // With following on and a speed set, the missing path is what keeps the object still.
    follower->SetFollowSpeed(3.f);
    obj->transform().SetPosition({1.f, 2.f, 3.f});
    world->RunFrames(3);
    EXPECT_EQ(obj->transform().position(), Vector3(1.f, 2.f, 3.f));
    // The path has one group with one trigger, so an index one past the end, in either place, must
    // give null.
    EXPECT_EQ(Computer("/Straight")->TriggerEvent(0, 1), nullptr);
    EXPECT_EQ(Computer("/Straight")->TriggerEvent(1, 0), nullptr);
}

} // namespace spline_component_test
