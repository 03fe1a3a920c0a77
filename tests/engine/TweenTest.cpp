/*
 * Steps a TweenManager through fixed frames and checks the life of tweens and delayed calls: when
 * the start value is read, what a frame writes and when callbacks run. A tween waits out its
 * delay, reads its start, writes through its setter, calls OnUpdate and, at the end, OnComplete.
 * Handles only refer to a tween, so they may be kept after it ends or after its manager is gone.
 * Several tests add or kill tweens from inside callbacks, where the order of creation decides what
 * a frame still reaches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

class TweenTest : public ::testing::Test {
protected:
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) tweens.Update(dt, dt);
    }
    // No ease is given, so the tween takes the manager's default at that moment. value is held by
    // reference and must live as long as the tween is updated.
    TweenHandle FloatTo(float& value, float end, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }

    TweenManager tweens;
};

TEST_F(TweenTest, CompletesOnceOnTheFrameItReachesTheEndAfterTheFinalWrite) {
    // Frame times summed in float rarely make exactly one second (1/50 rounds down, 1/60
    // up); a one-second tween must still end on the last frame of that second.
    for (int fps : {60, 50, 30}) {
        TweenManager manager;
        float value = 0.f;
        int completions = 0;
        // Taken inside the callback to show that the last write comes first; -1 would mean that it
        // never ran.
        float valueAtCompletion = -1.f;
        auto tw = manager.To([&] { return value; }, [&](float v) { value = v; }, 5.f, 1.f).OnComplete([&] {
            ++completions;
            valueAtCompletion = value;
        });
        const float dt = 1.f / float(fps);
        // One frame short of a second: 49 frames at 50 fps are 0.98 s, so the tween is still live
        // and below 5.
        for (int i = 0; i < fps - 1; ++i) manager.Update(dt, dt);
        EXPECT_EQ(completions, 0) << fps;
        EXPECT_TRUE(tw.IsActive()) << fps;
        EXPECT_LT(value, 5.f) << fps;
        manager.Update(dt, dt);
        EXPECT_EQ(completions, 1) << fps;
        EXPECT_EQ(valueAtCompletion, 5.f) << fps;
        EXPECT_FALSE(tw.IsActive()) << fps;
        // Further frames must not complete it a second time.
        for (int i = 0; i < 10; ++i) manager.Update(dt, dt);
        EXPECT_EQ(completions, 1) << fps;
        EXPECT_EQ(manager.ActiveCount(), 0) << fps;
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSetEaseOverridesIt) {
    float eased = 0.f, linear = 0.f;
    FloatTo(eased, 1.f, 1.f);
    FloatTo(linear, 1.f, 1.f).SetEase(Ease::Linear);
    Frames(2);  // half way
    EXPECT_FLOAT_EQ(eased, 0.75f);
    EXPECT_FLOAT_EQ(linear, 0.5f);

    tweens.SetDefaultEase(Ease::InQuad);
    float later = 0.f;
    FloatTo(later, 1.f, 1.f);
    tweens.Init();  // back to the library default for tweens made from now on
    EXPECT_EQ(tweens.DefaultEase(), Ease::Default);
    Frames(2);
    // The tween kept InQuad, 0.5 * 0.5, from when it was made; had it looked up the default while
    // running, OutQuad would give 0.75.
    EXPECT_FLOAT_EQ(later, 0.25f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    float value = 0.f;
    FloatTo(value, 1.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 3.f;   // changed before the first update
    Frames(1);     // in the delay: nothing written
    EXPECT_EQ(value, 3.f);
    value = 5.f;   // changed during the delay
    Frames(1);     // the delay ends exactly here: the start is read and written
    EXPECT_EQ(value, 5.f);
    // A start read at creation would have been 0, and these two frames would then end at 0.5.
    Frames(2);
    EXPECT_FLOAT_EQ(value, 3.f);  // half way from 5 to 1
}

TEST_F(TweenTest, RealTimeTweensAndDelaysAreNotStretchedByTheTimeScale) {
    // The frame runs at a quarter time scale: 0.25 s of game time per real second.
    int scaledCalls = 0, realCalls = 0;
    float scaled = 0.f, real = 0.f;
    tweens.DelayedCall(2.f, [&] { ++scaledCalls; });
    // The last argument selects real time, as SetUpdate(true) does for a tween.
    tweens.DelayedCall(2.f, [&] { ++realCalls; }, true);
    FloatTo(scaled, 1.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    FloatTo(real, 1.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).SetUpdate(true);

    // Game time comes first, real time second; a tween counts both its delay and its movement on
    // one of the two.
    auto frame = [&] { tweens.Update(0.25f, 1.f); };
    frame();
    EXPECT_FLOAT_EQ(real, 0.5f);  // 0.5 s of delay, then 0.5 s of movement
    EXPECT_EQ(scaled, 0.f);
    // Two real seconds finish the real-time call and the real-time tween, which needs 0.5 + 1.
    // Only 0.5 s of game time has passed, just the delay of the scaled tween.
    frame();
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(real, 1.f);
    frame();
    EXPECT_FLOAT_EQ(scaled, 0.25f);  // its delay counted in game time too
    // Seven frames are 1.75 s of game time, still short of 2.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(scaledCalls, 0);
    frame();  // the eighth real second: two seconds of game time
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(realCalls, 1);
}

TEST_F(TweenTest, ZeroDurationsAndDelaysFinishOnTheFirstUpdateNotBefore) {
    float a = 0.f, b = 0.f;
    int calls = 0, completions = 0;
    // Nothing runs inside the creating call, which leaves time to chain OnComplete before a tween
    // without length can end.
    tweens.FromTo([&](float v) { a = v; }, 2.f, 7.f, 0.f).OnComplete([&] { ++completions; });
    FloatTo(b, 4.f, 0.f).OnComplete([&] { ++completions; });
    tweens.DelayedCall(0.f, [&] { ++calls; });
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(a, 7.f);
    EXPECT_EQ(b, 4.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completions, 2);
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, KillNeverCompletesUnlessAskedToAndRepeatsHarmlessly) {
    float killed = 0.f, completed = 0.f, waiting = 0.f;
    int killedCalls = 0, completedCalls = 0, waitingCalls = 0;
    auto a = FloatTo(killed, 1.f, 1.f).OnComplete([&] { ++killedCalls; });
    auto b = FloatTo(completed, 1.f, 1.f).OnComplete([&] { ++completedCalls; });
    auto c = FloatTo(waiting, 9.f, 1.f).SetDelay(5.f).OnComplete([&] { ++waitingCalls; });
    Frames(1);
    // OutQuad at a quarter gives 1 - 0.75 * 0.75 = 0.4375, and a plain kill leaves the value
    // there.
    const float stoppedAt = killed;
    a.Kill();
    b.Kill(true);
    c.Kill(true);  // still in its delay: it starts and ends at once
    EXPECT_EQ(completed, 1.f);
    EXPECT_EQ(completedCalls, 1);
    EXPECT_EQ(waiting, 9.f);
    EXPECT_EQ(waitingCalls, 1);

    a.Kill(true);  // already killed: no late completion
    b.Kill(true);
    // A handle that never had a tween accepts the same call and does nothing.
    TweenHandle().Kill(true);
    Frames(8);
    EXPECT_EQ(killed, stoppedAt);
    EXPECT_EQ(killedCalls, 0);
    EXPECT_EQ(completedCalls, 1);
    EXPECT_EQ(waitingCalls, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetTakesTheTweensOfThatTargetOnly) {
    // Only the addresses serve as targets; the numbers are never read.
    int objectA = 0, objectB = 0;
    float a1 = 0.f, a2 = 0.f, b = 0.f;
    int completions = 0, untargetedCalls = 0;
    FloatTo(a1, 1.f, 1.f).SetTarget(&objectA).OnComplete([&] { ++completions; });
    // A sequence goes with a target carried by one of its children.
    tweens.NewSequence().Append(FloatTo(a2, 1.f, 1.f).SetTarget(&objectA)).OnComplete([&] { ++completions; });
    FloatTo(b, 1.f, 1.f).SetTarget(&objectB);
    tweens.DelayedCall(0.5f, [&] { ++untargetedCalls; });

    Frames(1);
    // Null matches nothing, not even the delayed call, which was given no target.
    EXPECT_EQ(tweens.Kill(nullptr), 0);
    // The lone tween and the sequence count as one each; the child that carries the target is not
    // counted again.
    EXPECT_EQ(tweens.Kill(&objectA), 2);
    EXPECT_EQ(tweens.Kill(&objectA), 0);
    const float a1Stopped = a1, a2Stopped = a2;
    Frames(4);
    EXPECT_EQ(a1, a1Stopped);
    EXPECT_EQ(a2, a2Stopped);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(untargetedCalls, 1);
}

TEST_F(TweenTest, KillAllCountsAndCompletesOnlyWhenAsked) {
    float a = 0.f, b = 0.f;
    int completions = 0;
    FloatTo(a, 1.f, 1.f).OnComplete([&] { ++completions; });
    tweens.DelayedCall(1.f, [&] { ++completions; });
    EXPECT_EQ(tweens.ActiveCount(), 2);
    EXPECT_EQ(tweens.KillAll(), 2);
    // Killed tweens leave the count at once, without waiting for an update.
    EXPECT_EQ(tweens.ActiveCount(), 0);
    Frames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(a, 0.f);

    FloatTo(b, 3.f, 1.f).OnComplete([&] { ++completions; });
    tweens.DelayedCall(1.f, [&] { ++completions; });
    // With true, both the tween and the delayed call jump to their end, so b gets 3 and both
    // callbacks have run when KillAll returns.
    EXPECT_EQ(tweens.KillAll(true), 2);
    EXPECT_EQ(b, 3.f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, TweensMadeDuringUpdateStartOnTheNextUpdate) {
    float first = 0.f, second = 0.f;
    int secondCompletions = 0;
    // The callback adds a tween while Update is still at work. If that one were advanced in the
    // same pass, second would already be at 0.5 after the first frame.
    FloatTo(first, 1.f, 0.25f).OnComplete([&] {
        FloatTo(second, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++secondCompletions; });
    });
    Frames(1);
    EXPECT_EQ(first, 1.f);
    EXPECT_EQ(second, 0.f);  // made in this Update, not yet advanced
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(second, 0.5f);
    Frames(1);
    EXPECT_EQ(secondCompletions, 1);
}

TEST_F(TweenTest, CallbacksMayKillOtherTweensAndThemselvesDuringUpdate) {
    float early = 0.f, killer = 0.f, late = 0.f, suicidal = 0.f;
    int completions = 0;
    // Declared first so that the callbacks can capture them by reference. lateTw gets its tween
    // after the callback that kills it is made, but before the first update.
    TweenHandle earlyTw, lateTw, suicidalTw;
    earlyTw = FloatTo(early, 1.f, 1.f).OnComplete([&] { ++completions; });
    FloatTo(killer, 1.f, 1.f).OnUpdate([&] {
        earlyTw.Kill();  // already advanced this frame
        lateTw.Kill();   // not yet advanced this frame
    });
    lateTw = FloatTo(late, 1.f, 1.f).OnComplete([&] { ++completions; });
    // Kills itself on what would be its final frame: no completion.
    suicidalTw = FloatTo(suicidal, 1.f, 0.25f).OnUpdate([&] { suicidalTw.Kill(); }).OnComplete([&] { ++completions; });

    // The order of creation is early, killer, late, suicidal. The first moves before it is killed,
    // late is struck out before its turn and stays 0, and suicidal writes its end value before its
    // OnUpdate kills it.
    Frames(1);
    EXPECT_GT(early, 0.f);
    EXPECT_EQ(late, 0.f);
    EXPECT_EQ(suicidal, 1.f);
    EXPECT_FALSE(suicidalTw.IsActive());
    // The killer's callback runs again in these frames, on handles that are already dead.
    Frames(4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingItselfFromItsUpdateCompletesOnce) {
    float value = 0.f;
    int completions = 0;
    TweenHandle tw;
    // This and the count below start with values the checks reject, so a completion that never ran
    // would show.
    bool activeInCompletion = true;
    int liveInCompletion = -1;
    // tw is captured by reference, so the callback sees the handle assigned after it was made.
    // Kill(true) comes at 0.25 s, while the tween is inside its own update; it jumps to the end
    // there, and the rest of that frame must not complete it again.
    tw = FloatTo(value, 2.f, 1.f).OnUpdate([&] { tw.Kill(true); }).OnComplete([&] {
        ++completions;
        // Already over when its completion runs, so that killing it there is harmless.
        activeInCompletion = tw.IsActive();
        liveInCompletion = tweens.ActiveCount();
        tw.Kill(true);
    });
    Frames(1);
    EXPECT_EQ(value, 2.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(activeInCompletion);
    EXPECT_EQ(liveInCompletion, 0);
    Frames(4);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAllFromACompletionLeavesTheRestOfTheFrameSafe) {
    // The setters hold references to the elements, so the vector gets its full size here and must
    // not grow later.
    std::vector<float> values(6, 0.f);
    int completions = 0;
    FloatTo(values[0], 1.f, 0.25f).OnComplete([&] {
        // This runs in the middle of a pass, before tweens 1 to 4 have had their turn; the pass
        // must skip them, which leaves their values at 0.
        tweens.KillAll();
        FloatTo(values[5], 1.f, 0.25f);  // made after the kill: survives it
    });
    for (int i = 1; i < 5; ++i) FloatTo(values[i], 1.f, 1.f).OnComplete([&] { ++completions; });
    Frames(1);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(values[i], 0.f) << i;
    // Only the tween made after the kill is left; it takes its first step in the next update.
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Frames(1);
    EXPECT_EQ(values[5], 1.f);
    EXPECT_EQ(completions, 0);
}

struct LoopCase {
    int loops;
    LoopType type;
    float at;        // seconds after the start
    float expected;  // value of a linear 0 -> 1 tween of one second per cycle
    bool completed;
};

TEST_F(TweenTest, LoopsRestartOrRunBackAndComplete) {
    // Cycles count from 0, and under Yoyo the odd ones run back: 1.25 s is a quarter into cycle 1,
    // so the value is 1 - 0.25 = 0.75. Three loops therefore end at 1 and two at 0.
    const LoopCase cases[] = {
        {3, LoopType::Restart, 1.25f, 0.25f, false}, {3, LoopType::Yoyo, 1.25f, 0.75f, false},
        {3, LoopType::Yoyo, 2.25f, 0.25f, false},    {3, LoopType::Restart, 3.f, 1.f, true},
        {3, LoopType::Yoyo, 3.f, 1.f, true},         {2, LoopType::Yoyo, 2.f, 0.f, true},
        {-1, LoopType::Restart, 50.5f, 0.5f, false}, {-1, LoopType::Yoyo, 51.5f, 0.5f, false},
    };
    for (const auto& c : cases) {
        TweenManager manager;
        float value = -1.f;
        int completions = 0;
        // The getter returns 0 whatever was written, so value can start at -1, which no row
        // expects, and show that the setter has run.
        manager.To([&] { return 0.f; }, [&](float v) { value = v; }, 1.f, 1.f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completions; });
        // The times are multiples of 0.25, so this makes exactly at / 0.25 updates, five for 1.25.
        for (float t = 0.f; t < c.at; t += 0.25f) manager.Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(value, c.expected) << c.loops << " loops, type " << int(c.type) << " at " << c.at;
        EXPECT_EQ(completions, c.completed ? 1 : 0) << c.loops << " loops at " << c.at;
        // Five more seconds carry the finite rows past their end, with one completion in total;
        // the endless ones still have none.
        for (int i = 0; i < 20; ++i) manager.Update(0.25f, 0.25f);
        EXPECT_EQ(completions, c.completed || c.loops > 0 ? 1 : 0);
    }
}

TEST_F(TweenTest, KillingAnEndlessLoopWithCompletionEndsTheCurrentCycle) {
    float value = 0.f;
    int completions = 0;
    auto tw = tweens.FromTo([&](float v) { value = v; }, 0.f, 1.f, 1.f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completions; });
    Frames(5);  // 0.25 s into the second (backward) cycle
    // An endless loop has no last cycle, so completion goes to the end of the one in progress. The
    // second cycle runs from 1 back to 0, hence 0.
    tw.Kill(true);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, VectorsAndColorsInterpolatePerComponent) {
    Vector2 v2{0.f};
    Vector3 v3{1.f, 2.f, 3.f};
    Color color = Colors::Black;
    tweens.To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2.f, -4.f}, 1.f).SetEase(Ease::Linear);
    tweens.To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3.f, 2.f, -1.f}, 1.f).SetEase(Ease::Linear);
    tweens.To([&] { return color; }, [&](Color c) { color = c; }, Color{1.f, 0.5f, 0.f, 0.f}, 1.f)
        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(v2.x, 1.f);
    EXPECT_FLOAT_EQ(v2.y, -2.f);
    EXPECT_FLOAT_EQ(v3.x, 2.f);
    EXPECT_FLOAT_EQ(v3.y, 2.f);
    EXPECT_FLOAT_EQ(v3.z, 1.f);
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.g, 0.25f);
    // Black starts with alpha 1, so alpha falls towards 0 along with the other channels and is
    // half way down here.
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    Frames(2);
    // Compared exactly: the last write must be the given end value, not a blend that could round.
    EXPECT_EQ(v3, (Vector3{3.f, 2.f, -1.f}));
    EXPECT_EQ(color, (Color{1.f, 0.5f, 0.f, 0.f}));
}

TEST_F(TweenTest, RotationsTurnTheShortestWay) {
    // From a yaw of 10 degrees to one of 350: the short way passes through 0, not 180.
    Quaternion rotation = AngleAxis(10.f, Vectors::Up);
    const Quaternion end = AngleAxis(350.f, Vectors::Up);
    tweens.To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, end, 1.f).SetEase(Ease::Linear);
    // The short way is -20 degrees, so half of it ends at yaw 0 with forward along +z; the long
    // way would be at 180, facing -z.
    Frames(2);
    const Vector3 forward = rotation * Vectors::Forward;
    EXPECT_NEAR(forward.x, 0.f, 1e-5f);
    EXPECT_NEAR(forward.z, 1.f, 1e-5f);
    // Three quarters of the way is 10 - 15 = -5 degrees, which turns forward to negative x.
    Frames(1);
    const Vector3 threeQuarters = rotation * Vectors::Forward;
    EXPECT_LT(threeQuarters.x, 0.f);  // past 0, towards -10
    Frames(1);
    // A quaternion and its negation are the same rotation but compare unequal. The short way can
    // lead towards the negated end, so the last write has to be end as it was given.
    EXPECT_EQ(rotation, end);
}

TEST_F(TweenTest, HandleReportsDelayPlayAndElapsedTime) {
    float value = 0.f;
    auto tw = FloatTo(value, 1.f, 1.f).SetDelay(0.5f).SetLoops(2);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    // The length of one cycle, without the delay or the second loop.
    EXPECT_EQ(tw.Duration(), 1.f);
    Frames(1);
    EXPECT_FALSE(tw.IsPlaying());
    Frames(4);
    EXPECT_TRUE(tw.IsPlaying());
    // Five frames are 1.25 s; the delay of 0.5 does not count as elapsed.
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0.75f);
    Frames(4);
    EXPECT_FLOAT_EQ(tw.Elapsed(), 1.75f);  // both loops count
    Frames(1);
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(tw.Elapsed(), 0.f);  // a finished handle reads like an empty one
    EXPECT_EQ(tw.Duration(), 0.f);
}

TEST_F(TweenTest, MissingGetterOrSetterGivesAnEmptyHandle) {
    float value = 0.f;
    // A tween needs both functions and a delayed call needs its callback. Without them nothing is
    // registered, which the count at the end confirms.
    EXPECT_FALSE(tweens.To(nullptr, [&](float v) { value = v; }, 1.f, 1.f).IsActive());
    EXPECT_FALSE(tweens.To([&] { return value; }, nullptr, 1.f, 1.f).IsActive());
    EXPECT_FALSE(tweens.DelayedCall(1.f, nullptr).IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenManagerLifetime, CurrentIsClearedWithItsManagerAndHandlesOutliveIt) {
    TweenHandle tw;
    int completions = 0;
    {
        auto manager = std::make_unique<TweenManager>();
        // Takes a plain pointer, so ownership stays with the unique_ptr. The manager clears it on
        // destruction; otherwise Current() would point at freed memory after this block.
        TweenManager::SetCurrent(manager.get());
        EXPECT_EQ(TweenManager::Current(), manager.get());
        tw = manager->DelayedCall(1.f, [&] { ++completions; });
    }
    EXPECT_EQ(TweenManager::Current(), nullptr);
    EXPECT_FALSE(tw.IsActive());
    // With the manager gone these calls have no effect: no completion runs, and the setters can
    // still be chained.
    tw.Kill(true);
    tw.SetDelay(2.f).OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0);
}

} // namespace
