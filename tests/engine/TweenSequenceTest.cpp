/*
 * Drives a TweenManager frame by frame and checks where a sequence puts its children in time. A
 * test builds legs, hands them to a sequence, steps the clock and then reads the variables that
 * the setters wrote. Once appended, a leg has no clock of its own: the sequence decides when it
 * starts, loops, runs backwards, completes or dies. Tweens write only during an update or in a
 * kill that asks for completion.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

class TweenSequenceTest : public ::testing::Test {
protected:
    // Game time and real time advance alike here. A quarter second is exact in binary, so sums of
    // the default step carry no rounding.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) tweens.Update(dt, dt);
    }
    // Getter and setter hold a reference to value, so it must outlive the last update of the
    // tween. The getter is called when the leg starts, which lets a later leg go on from where an
    // earlier one stopped.
    TweenHandle LinearTo(float& value, float end, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    TweenManager tweens;
};

// Completions follow the timeline: first leg, second leg, then the sequence itself, hence the
// order 1, 2, 0.
TEST_F(TweenSequenceTest, AppendedLegsRunInTurnEachStartingWhereThePreviousEnded) {
    float x = 0.f;
    std::vector<int> order;
    auto seq = tweens.NewSequence()
                   .Append(LinearTo(x, 1.f, 1.f).OnComplete([&] { order.push_back(1); }))
                   .Append(LinearTo(x, 3.f, 1.f).OnComplete([&] { order.push_back(2); }));
    seq.OnComplete([&] { order.push_back(0); });
    EXPECT_EQ(seq.Duration(), 2.f);
    EXPECT_EQ(tweens.ActiveCount(), 1);  // the legs do not run on their own

    Frames(2);
    EXPECT_FLOAT_EQ(x, 0.5f);
    x = 10.f;  // the first leg keeps the start it read; the second reads its own when reached
    Frames(2);
    EXPECT_EQ(x, 1.f);
    Frames(2);
    // The second leg started from 1, so half way to 3 is 2; a start read while building would have
    // been 0 and given 1.5.
    EXPECT_FLOAT_EQ(x, 2.f);
    Frames(2);
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, JoinedTweensRunTogetherAndTheLongestSetsTheLength) {
    Vector3 position{0.f};
    Quaternion rotation = glm::identity<Quaternion>();
    const Quaternion turned = AngleAxis(90.f, Vectors::Up);
    auto move = tweens.To([&] { return position; }, [&](Vector3 p) { position = p; }, Vector3{4.f, 0.f, 0.f}, 1.f)
                    .SetEase(Ease::Linear);
    auto turn = tweens.To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, turned, 2.f)
                    .SetEase(Ease::Linear);
    auto seq = tweens.NewSequence().Append(move).Join(turn);
    // Append and Join give both tweens the start time 0, so the length is the larger of 1 and 2,
    // not their sum.
    EXPECT_EQ(seq.Duration(), 2.f);

    Frames(2);
    EXPECT_FLOAT_EQ(position.x, 2.f);
    // 0.5 s is half of the one-second move but a quarter of the two-second turn: 90 / 4 = 22.5
    // degrees.
    EXPECT_NEAR(glm::angle(rotation), 22.5f * kDeg2Rad, 1e-4f);
    Frames(6);
    EXPECT_EQ(position.x, 4.f);
    EXPECT_EQ(rotation, turned);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, IntervalsAndCallbacksKeepTheirPlaceOnTheTimeline) {
    float x = 0.f;
    std::vector<float> xAtCall;
    auto seq = tweens.NewSequence()
                   .AppendCallback([&] { xAtCall.push_back(x); })
                   .Append(LinearTo(x, 1.f, 0.5f))
                   .AppendInterval(0.5f)
                   .AppendCallback([&] { xAtCall.push_back(x); })
                   .Append(LinearTo(x, 0.f, 0.5f));
    // Callbacks take no time: 0.5 + 0.5 + 0.5 = 1.5.
    EXPECT_EQ(seq.Duration(), 1.5f);
    Frames(1);
    // The callback at time 0 runs before the first leg writes, so it records 0 although this frame
    // takes x to 0.5.
    EXPECT_EQ(xAtCall, (std::vector<float>{0.f}));
    // 0.75 s falls inside the interval from 0.5 to 1.0, so the second callback has to wait.
    Frames(2);
    EXPECT_EQ(xAtCall.size(), 1u);
    Frames(1);  // 1.0 s
    EXPECT_EQ(xAtCall, (std::vector<float>{0.f, 1.f}));
    Frames(2);
    EXPECT_EQ(xAtCall.size(), 2u);
    EXPECT_EQ(x, 0.f);
}

// The camera's walk sway: two rotation legs, each eased, looping for ever with a
// linear ease over the whole sequence.
TEST_F(TweenSequenceTest, EndlessSwayOfTwoRotationLegsKeepsSwinging) {
    const float T = 1.f;
    auto roll = [](float degrees) { return AngleAxis(degrees, Vectors::Forward); };
    // The signed difference from 0, so that a roll to the other side reads as -5 and not as 355.
    auto rollOf = [](const Quaternion& q) { return DeltaAngle(0.f, QuatToEuler(q).z); };
    Quaternion rotation = roll(5.f);
    const Quaternion a = rotation, b = roll(-5.f);
    auto get = [&] { return rotation; };
    auto set = [&](Quaternion q) { rotation = q; };
    int completions = 0;
    auto seq = tweens.NewSequence()
                   .Append(tweens.To(get, set, b, T).SetEase(Ease::InOutQuad))
                   .Append(tweens.To(get, set, a, T).SetEase(Ease::InOutQuad));
    seq.SetLoops(-1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

    // A leg lasts four frames, so two frames land either on its middle, where InOutQuad gives 0.5
    // and the roll passes 0, or on its end at -5 or 5.
    const float expected[] = {0.f, -5.f, 0.f, 5.f, 0.f, -5.f, 0.f, 5.f, 0.f, -5.f};  // every half leg
    for (int i = 0; i < 10; ++i) {
        Frames(2);
        EXPECT_NEAR(rollOf(rotation), expected[i], 1e-3f) << "after " << (i + 1) * 0.5f * T << " s";
    }
    // Eased legs under a linear sequence: a quarter into a leg is an eighth of the swing.
    Frames(1);
    // Five seconds are two full cycles and one leg, so this frame is the first of the leg from -5
    // to 5 and should give -3.75.
    EXPECT_NEAR(rollOf(rotation), -5.f + 10.f * 0.125f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);

    seq.Kill();
    const Quaternion stopped = rotation;
    Frames(4);
    EXPECT_EQ(rotation, stopped);
    EXPECT_EQ(completions, 0);
}

// One row: x after one of the two seconds. With setEase false the sequence is left as built and
// ease serves only the failure message.
struct SequenceEaseCase {
    bool setEase;
    Ease ease;
    float expectedAtHalf;
};

TEST_F(TweenSequenceTest, EaseOnASequenceMapsTheWholeTimeline) {
    // Two linear legs 0 -> 1 -> 2; the sequence's ease warps the time they see.
    const SequenceEaseCase cases[] = {
        {false, Ease::Linear, 1.f},  // a sequence's own default is linear
        {true, Ease::InQuad, 0.5f},  // half time -> a quarter of the timeline
        {true, Ease::OutQuad, 1.5f},
    };
    for (const auto& c : cases) {
        TweenManager manager;
        float x = 0.f;
        auto get = [&] { return x; };
        auto set = [&](float v) { x = v; };
        auto seq = manager.NewSequence()
                       .Append(manager.To(get, set, 1.f, 1.f).SetEase(Ease::Linear))
                       .Append(manager.To(get, set, 2.f, 1.f).SetEase(Ease::Linear));
        // InQuad turns 1 s into a quarter of the timeline, 0.5 s, where the first leg stands at
        // 0.5. OutQuad gives three quarters, 1.5 s, the middle of the second leg. The row without
        // an ease must give 1, which shows that the OutQuad default of single tweens is not
        // applied to sequences.
        if (c.setEase) seq.SetEase(c.ease);
        for (int i = 0; i < 4; ++i) manager.Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(x, c.expectedAtHalf) << "ease " << int(c.ease);
        for (int i = 0; i < 4; ++i) manager.Update(0.25f, 0.25f);
        EXPECT_EQ(x, 2.f);
    }
}

// A brightness pulse: up and back down, repeated three times within one second.
TEST_F(TweenSequenceTest, RestartLoopsReplayTheLegsAndCompleteOnTime) {
    float brightness = 1.f;
    auto set = [&](float v) { brightness = v; };
    // Two legs make a cycle of 1/3 s, so three cycles fill one second; at 60 frames per second a
    // leg takes ten frames.
    const float leg = 1.f / 6.f;
    int completions = 0;
    std::vector<float> peaks;
    auto seq = tweens.NewSequence()
                   .Append(tweens.FromTo(set, 1.f, 2.f, leg).SetEase(Ease::InOutQuad))
                   .AppendCallback([&] { peaks.push_back(brightness); })
                   .Append(tweens.FromTo(set, 2.f, 1.f, leg).SetEase(Ease::InOutQuad));
    seq.SetLoops(3).OnComplete([&] { ++completions; });

    const float dt = 1.f / 60.f;
    Frames(10, dt);
    EXPECT_NEAR(brightness, 2.f, 1e-4f);
    Frames(10, dt);
    EXPECT_NEAR(brightness, 1.f, 1e-4f);
    // This reaches frame 59 of 60, still short of the end, so nothing may complete yet.
    Frames(39, dt);
    EXPECT_EQ(completions, 0);
    Frames(1, dt);  // one second
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(brightness, 1.f);
    // One peak per cycle: the callback sits between the legs and fires again after each restart.
    EXPECT_EQ(peaks.size(), 3u);
    for (float p : peaks) EXPECT_NEAR(p, 2.f, 1e-4f);
}

TEST_F(TweenSequenceTest, YoyoSequencesRunTheTimelineBackwards) {
    float x = 0.f;
    auto seq = tweens.NewSequence().Append(LinearTo(x, 1.f, 1.f)).Append(LinearTo(x, 3.f, 1.f));
    seq.SetLoops(2, LoopType::Yoyo);
    Frames(10);  // 0.5 s into the backward pass: the second leg unwinds
    // Ten frames are 2.5 s: two forward and 0.5 back put the timeline at 1.5, half way between 1
    // and 3.
    EXPECT_FLOAT_EQ(x, 2.f);
    Frames(4);   // now the first leg
    EXPECT_FLOAT_EQ(x, 0.5f);
    Frames(2);
    EXPECT_EQ(x, 0.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, KillingTheSequenceKillsItsChildren) {
    float x = 0.f;
    int childCompletions = 0;
    auto child = LinearTo(x, 1.f, 1.f).OnComplete([&] { ++childCompletions; });
    auto seq = tweens.NewSequence().Append(child);
    Frames(1);
    child.Kill(true);  // a nested tween is run and killed through its sequence only
    EXPECT_TRUE(child.IsActive());
    EXPECT_FLOAT_EQ(x, 0.25f);
    // Killing the parent ends the child as well, so its handle turns inactive and neither its
    // setter nor its completion runs again.
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    Frames(8);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(childCompletions, 0);
}

TEST_F(TweenSequenceTest, KillWithCompletionPlaysEverythingToTheEnd) {
    float x = 0.f, y = 0.f;
    int calls = 0, completions = 0;
    auto seq = tweens.NewSequence()
                   .Append(LinearTo(x, 1.f, 1.f))
                   .AppendCallback([&] { ++calls; })
                   .Append(LinearTo(y, 2.f, 1.f));
    seq.OnComplete([&] { ++completions; });
    Frames(1);
    // At 0.25 s the callback and the second leg have not been reached. Completion still plays
    // them, so both legs get their end values and the callback and the completion run once each.
    seq.Kill(true);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(y, 2.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completions, 1);
    Frames(8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequenceTest, BuildingIsRefusedOnceStartedAndForRunningTweens) {
    float x = 0.f, y = 0.f, z = 0.f;
    auto running = LinearTo(y, 1.f, 1.f);
    auto seq = tweens.NewSequence().Append(LinearTo(x, 1.f, 1.f));
    Frames(1);
    seq.Append(LinearTo(z, 1.f, 1.f));  // too late: the sequence has moved
    tweens.NewSequence().Append(running);  // already moving on its own: stays so
    seq.Append(seq);
    // Both the late leg and the sequence itself were turned away, so the length is still that of
    // the first leg.
    EXPECT_EQ(seq.Duration(), 1.f);
    Frames(3);
    EXPECT_EQ(x, 1.f);
    // Four frames on its own clock: the refused Append neither paused nor restarted this tween.
    EXPECT_EQ(y, 1.f);
    EXPECT_FLOAT_EQ(z, 0.75f);  // the refused tween runs on its own, from the second frame
}

TEST_F(TweenSequenceTest, NestedSequencesAndDelaysKeepTheirPlace) {
    float x = 0.f, y = 0.f;
    auto inner = tweens.NewSequence().Append(LinearTo(y, 1.f, 0.5f)).Append(LinearTo(y, 0.f, 0.5f));
    auto outer = tweens.NewSequence().Append(LinearTo(x, 1.f, 0.5f).SetDelay(0.5f)).Append(inner);
    outer.SetDelay(0.25f);
    // A child's delay takes up room on the timeline, the sequence's own does not: 0.5 + 0.5 for
    // the first leg and 1 for inner make 2, while the whole run takes 2.25 s.
    EXPECT_EQ(outer.Duration(), 2.f);
    Frames(3);  // 0.5 s into the outer timeline: the delay of the first leg is over
    EXPECT_EQ(x, 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // Seven frames are 1.75 s, or 1.5 without the outer delay: the first leg ended at 1.0 and
    // inner is at its middle, where y peaks.
    Frames(3);
    EXPECT_EQ(x, 1.f);
    EXPECT_FLOAT_EQ(y, 1.f);
    Frames(2);
    EXPECT_EQ(y, 0.f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

} // namespace
