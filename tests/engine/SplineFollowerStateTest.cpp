/*
 * Steps a follower's state along a path directly, without a world or components, and checks which
 * triggers each step raises and where the follower ends up. The fixture holds a straight path, the
 * follower and a list to which trigger handlers append their names, so a test sets fraction and
 * speed, steps, and compares the list. Together the tests fix the rule that a step counts the
 * place it reaches but not the place it starts from, in both directions and across the seam of a
 * closed path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollowerState.h"

using engine::Spline;
using engine::SplineFollowerState;
using engine::SplineTrigger;
using engine::SplineTriggerGroup;
using engine::Vector3;

namespace {

// A follower on a path, with triggers that log their names when raised.
class SplineFollowerStateTest : public ::testing::Test {
protected:
    // The path is straight, so a fraction is simply x / 10, although the points are unevenly
    // spaced.
    void SetUp() override { spline.SetPoints({{0, 0, 0}, {3, 0, 0}, {10, 0, 0}}); }  // 10 units

    // Adds a group of named triggers at the given fractions.
    SplineTriggerGroup& AddGroup(const std::string& name, std::vector<std::pair<std::string, double>> triggers,
                                 bool enabled = true) {
        SplineTriggerGroup group{name, enabled, {}};
        for (const auto& [triggerName, position] : triggers) {
            SplineTrigger t{position, triggerName, {}};
            // The name is copied into the handler because the triggers argument is gone once
            // AddGroup returns.
            t.OnPassed.push_back([this, n = triggerName] { raised.push_back(n); });
            group.triggers.push_back(std::move(t));
        }
        spline.triggerGroups.push_back(std::move(group));
        // The reference points into a vector, so adding another group may leave it dangling.
        return spline.triggerGroups.back();
    }

    // Runs `steps` steps of `dt` seconds.
    void Run(int steps, float dt = 0.1f) {
        for (int i = 0; i < steps; ++i) follower.Step(spline, dt);
    }

    int Count(const std::string& name) const { return int(std::count(raised.begin(), raised.end(), name)); }

    Spline spline;
    SplineFollowerState follower;
    std::vector<std::string> raised;
};

} // namespace

TEST_F(SplineFollowerStateTest, PassingATriggerRaisesItOnceOnTheStepThatReachesIt) {
    // "start" sits where the follower begins and is never expected in the list.
    AddGroup("Stops", {{"start", 0.0}, {"mid", 0.5}, {"end", 1.0}});
    follower.follow = true;
    follower.followSpeed = 1.f;
    // Each step adds about 0.01. Looping on the fraction rather than a step count keeps rounding
    // from deciding which step is the one that reaches 0.5.
    while (follower.fraction < 0.5) {
        EXPECT_TRUE(raised.empty());
        follower.Step(spline, 0.1f);
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"mid"}));
    Run(200);  // well past the end, where the follower stays
    EXPECT_EQ(raised, (std::vector<std::string>{"mid", "end"}));
    EXPECT_EQ(follower.fraction, 1.0);
}

TEST_F(SplineFollowerStateTest, NothingIsRaisedBeforeTheTriggerIsReached) {
    AddGroup("Stops", {{"mid", 0.5}});
    follower.follow = true;
    follower.followSpeed = 2.f;
    Run(20);  // 4 units
    EXPECT_NEAR(follower.fraction, 0.4, 1e-6);
    // From here the follower is given four reasons not to move: following off, no speed, no time
    // and negative time. The first would otherwise carry it 20 units past the trigger, and the
    // last would take it back to the start.
    follower.follow = false;
    Run(100);
    follower.follow = true;
    follower.followSpeed = 0.f;
    Run(100);
    follower.followSpeed = 2.f;
    Run(20, 0.f);
    Run(20, -0.1f);
    EXPECT_TRUE(raised.empty());
    EXPECT_NEAR(follower.fraction, 0.4, 1e-6);
}

TEST_F(SplineFollowerStateTest, ATriggerStoppedOnIsNotRaisedAgainWhenLeaving) {
    // Taken from the same Move a step of 5 units should make, so the trigger lies exactly on the
    // landing fraction; a written 0.5 could differ by rounding.
    const double landing = spline.Move(0.0, 5.f);
    AddGroup("Stops", {{"at", 0.3}, {"mid", landing}});
    follower.follow = true;
    follower.followSpeed = 5.f;
    follower.Step(spline, 1.f);
    ASSERT_EQ(follower.fraction, landing);
    EXPECT_EQ(raised, (std::vector<std::string>{"at", "mid"}));
    // This step starts on "mid", which was already raised on arrival.
    follower.Step(spline, 0.1f);
    EXPECT_EQ(raised.size(), 2u);

    // Starting on a trigger does not raise it either.
    raised.clear();
    follower.fraction = 0.3;
    follower.followSpeed = 1.f;
    // Goes from 0.3 to 0.35, with "at" exactly on the starting place.
    follower.Step(spline, 0.5f);
    EXPECT_TRUE(raised.empty());
}

TEST_F(SplineFollowerStateTest, OneStepPassingSeveralRaisesThemInPathOrder) {
    // The triggers are listed out of order and split between groups, so the expected a, b, c needs
    // one ordering by position over both groups.
    AddGroup("A", {{"c", 0.6}, {"a", 0.2}});
    AddGroup("B", {{"b", 0.4}, {"later", 0.9}});
    // Lies within the step's reach, so being disabled is what keeps it silent.
    AddGroup("Off", {{"never", 0.3}}, false);
    follower.follow = true;
    follower.followSpeed = 8.f;
    // 8 units lead from 0 to 0.8, short of "later" at 0.9.
    const auto pose = follower.Step(spline, 1.f);
    EXPECT_EQ(raised, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NEAR(follower.fraction, 0.8, 1e-9);
    // The returned pose belongs to the fraction after the step, to the bit.
    EXPECT_EQ(pose.position, spline.Evaluate(follower.fraction));
    EXPECT_EQ(pose.tangent, spline.Tangent(follower.fraction));
}

TEST_F(SplineFollowerStateTest, MovingBackwardsRaisesWhatItReachesInReverseOrder) {
    AddGroup("Stops", {{"low", 0.4}, {"high", 0.6}, {"start", 0.8}, {"bottom", 0.0}});
    follower.fraction = 0.8;
    follower.follow = true;
    follower.followSpeed = -5.f;
    // Goes from 0.8 back to 0.3. "start" is where the step begins, so it stays silent.
    follower.Step(spline, 1.f);
    EXPECT_EQ(raised, (std::vector<std::string>{"high", "low"}));
    // The follower reaches 0 after a few of these steps and then stays, so "bottom" is raised
    // once.
    Run(100);
    EXPECT_EQ(raised, (std::vector<std::string>{"high", "low", "bottom"}));
    EXPECT_EQ(follower.fraction, 0.0);
}

TEST_F(SplineFollowerStateTest, ClosedPathWrapsAndRaisesOncePerLap) {
    spline.SetPoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
    spline.SetClosed(true);
    AddGroup("Loop", {{"seam", 0.0}, {"quarter", 0.25}, {"late", 0.9}});
    follower.follow = true;
    follower.followSpeed = float(spline.Length() / 10.0);  // a lap in 100 steps of 0.1 s
    const int steps = 250;
    double previous = follower.fraction;
    int wraps = 0;
    for (int i = 0; i < steps; ++i) {
        follower.Step(spline, 0.1f);
        // Moving forwards, the fraction can fall only by crossing the seam, so each fall is a
        // wrap. 250 steps make 2.5 laps: two wraps, ending at 0.5.
        if (follower.fraction < previous) ++wraps;
        previous = follower.fraction;
    }
    EXPECT_EQ(wraps, 2);
    EXPECT_NEAR(follower.fraction, 0.5, 1e-5);
    // "seam" is missing at the front because the follower started on it; it comes once with each
    // wrap.
    EXPECT_EQ(raised, (std::vector<std::string>{"quarter", "late", "seam", "quarter", "late", "seam", "quarter"}));

    // One long step across the seam: in path order, and the fraction wraps.
    raised.clear();
    follower.fraction = 0.8;
    follower.followSpeed = float(spline.Length());
    // Half a lap leads from 0.8 to 1.3, which wraps to 0.3. It passes 0.9, then the seam at 1.0,
    // then 1.25, which is "quarter".
    follower.Step(spline, 0.5f);
    EXPECT_EQ(raised, (std::vector<std::string>{"late", "seam", "quarter"}));
    EXPECT_NEAR(follower.fraction, 0.3, 1e-6);

    // Backwards across the seam.
    raised.clear();
    follower.followSpeed = -float(spline.Length());
    // Goes from 0.3 to -0.2, which wraps to 0.8, meeting the same three triggers the other way
    // round.
    follower.Step(spline, 0.5f);
    EXPECT_EQ(raised, (std::vector<std::string>{"quarter", "seam", "late"}));
    EXPECT_NEAR(follower.fraction, 0.8, 1e-6);
}

TEST_F(SplineFollowerStateTest, HandlersMayEditTheTriggersTheyAreRaisedFrom) {
    auto& group = AddGroup("Stops", {{"a", 0.2}, {"b", 0.4}});
    // The first handler empties the group and adds another: the step still raises what it
    // chose before, and the new trigger counts from the next step on.
    group.triggers[0].OnPassed.push_back([this] {
        auto& triggers = spline.triggerGroups[0].triggers;
        // This removes the trigger whose handler is running and also "b", which this step must
        // still raise.
        triggers.clear();
        // 0.7 lies beyond the end of the first step at 0.5 and within the second, which runs to
        // 1.0.
        SplineTrigger t{0.7, "added", {}};
        t.OnPassed.push_back([this] { raised.push_back("added"); });
        triggers.push_back(std::move(t));
        // Growing the list can move the groups in memory, so this comes after the last use of the
        // triggers reference. It also means the step cannot rely on references into the list while
        // handlers run.
        for (int i = 0; i < 20; ++i) spline.triggerGroups.push_back({});
    });
    follower.follow = true;
    follower.followSpeed = 5.f;
    follower.Step(spline, 1.f);
    EXPECT_EQ(raised, (std::vector<std::string>{"a", "b"}));
    follower.Step(spline, 1.f);
    EXPECT_EQ(raised, (std::vector<std::string>{"a", "b", "added"}));
}

TEST_F(SplineFollowerStateTest, APathWithoutLengthHoldsTheFollower) {
    AddGroup("Stops", {{"mid", 0.5}, {"end", 1.0}});
    follower.follow = true;
    follower.followSpeed = 3.f;
    // Covers both an empty path and a single point, neither of which has a length to divide the
    // speed by.
    for (const auto& points : {std::vector<Vector3>{}, std::vector<Vector3>{{2, 0, 1}}}) {
        spline.SetPoints(points);
        follower.fraction = 0.0;
        const auto pose = follower.Step(spline, 1.f);
        EXPECT_EQ(follower.fraction, 0.0);
        // Without points the pose falls back to the origin, with one point to that point.
        EXPECT_EQ(pose.position, points.empty() ? Vector3(0, 0, 0) : points[0]);
        // The tangent stays a unit vector even though the path has no direction.
        EXPECT_NEAR(glm::length(pose.tangent), 1.f, 1e-6f);
    }
    EXPECT_TRUE(raised.empty());
}
