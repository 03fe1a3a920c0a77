#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"

using namespace engine;

namespace delayed_call_test {

// Exposes two operations by name and records when they ran.
class Caller : public Component {
public:
    std::vector<std::string> log;
    // Every Ping of any caller, kept outside the callers so that a call on a destroyed
    // one would show here.
    static inline int pings = 0;
    void Ping() {
        ++pings;
        log.push_back("Ping@" + std::to_string(Time::frameCount()));
        if (onPing) onPing(*this);
    }
    std::function<void(Caller&)> onPing;
    void Chain() {
        log.push_back("Chain@" + std::to_string(Time::frameCount()));
        Invoke("Ping", 0.f);
    }
    void Update() override {
        if (invokeInUpdate) {
            invokeInUpdate = false;
            Invoke("Ping", 0.f);
            log.push_back("after Invoke");  // the call never runs inside this chain
        }
    }
    static void Operations(OperationTable<Caller>& ops) {
        ops.Add("Ping", &Caller::Ping);
        ops.Add("Chain", &Caller::Chain);
    }
    bool invokeInUpdate = false;
};
SKY_COMPONENT(Caller, Component);

// A routine that counts frames and waits in scaled and real time.
class Stepper : public Component {
public:
    std::vector<std::string> log;
    Routine Count(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
        log.push_back("done");
    }
    Routine WaitScaled(float s) {
        co_await WaitSeconds{s};
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine WaitReal(float s) {
        co_await WaitRealSeconds{s};
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    // Counts its steps into `steps`, which outlives the component; `freed` is set when
    // the routine's frame is destroyed.
    Routine CountOutside(int* steps, bool* freed) {
        struct OnFree {
            bool* flag;
            ~OnFree() { *flag = true; }
        } onFree{freed};
        for (;;) {
            ++*steps;
            co_await NextFrame{};
        }
    }
    Routine StopSelf() {
        log.push_back("before");
        StopAllRoutines();
        co_await NextFrame{};
        log.push_back("never");
    }
};
SKY_COMPONENT(Stepper, Component);

class DelayedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        Caller::pings = 0;
    }
    std::unique_ptr<World> world;
};

TEST_F(DelayedCallTest, ZeroDelayRunsAfterTheCallerReturnsInTheSameFrame) {
    auto* c = SceneObject::Create("A")->AddComponent<Caller>();
    c->invokeInUpdate = true;
    world->RunFrame();
    EXPECT_EQ(c->log, (std::vector<std::string>{"after Invoke", "Ping@1"}));
}

TEST_F(DelayedCallTest, CallIssuedByADelayedCallRunsNextFrame) {
    auto* c = SceneObject::Create("A")->AddComponent<Caller>();
    c->Invoke("Chain", 0.f);
    world->RunFrames(2);
    EXPECT_EQ(c->log, (std::vector<std::string>{"Chain@1", "Ping@2"}));
}

TEST_F(DelayedCallTest, DelayCountsScaledTimeAndCancelStopsIt) {
    auto* c = SceneObject::Create("A")->AddComponent<Caller>();
    Time::SetTimeScale(0.5f);
    c->Invoke("Ping", 0.5f);  // 0.5 scaled seconds = 60 frames of 1/60 at half speed
    world->RunFrames(59);
    EXPECT_TRUE(c->log.empty());
    EXPECT_TRUE(c->IsInvoking("Ping"));
    world->RunFrames(2);
    EXPECT_EQ(c->log.size(), 1u);

    c->Invoke("Ping", 0.1f);
    c->CancelInvoke();
    world->RunFrames(30);
    EXPECT_EQ(c->log.size(), 1u);
    EXPECT_FALSE(c->IsInvoking("Ping"));
}

// Calls due in the same delayed-call phase: the first cancels the others, by name and
// all at once, and reads itself as still invoking while it runs.
TEST_F(DelayedCallTest, ACallCancelledInItsOwnPhaseDoesNotRunAndARunningOneIsInvoking) {
    auto* first = SceneObject::Create("A")->AddComponent<Caller>();
    auto* byName = SceneObject::Create("B")->AddComponent<Caller>();
    auto* all = SceneObject::Create("C")->AddComponent<Caller>();
    bool invokingWhileRunning = false;
    first->onPing = [&](Caller& self) {
        invokingWhileRunning = self.IsInvoking("Ping");
        byName->CancelInvoke("Ping");
        all->CancelInvoke();
        EXPECT_FALSE(byName->IsInvoking("Ping"));
        EXPECT_FALSE(all->IsInvoking("Ping"));
    };
    first->Invoke("Ping", 0.f);
    byName->Invoke("Ping", 0.f);
    all->Invoke("Ping", 0.f);
    world->RunFrames(2);
    EXPECT_TRUE(invokingWhileRunning);
    EXPECT_FALSE(first->IsInvoking("Ping"));
    EXPECT_EQ(Caller::pings, 1);
    EXPECT_TRUE(byName->log.empty());
    EXPECT_TRUE(all->log.empty());
}

TEST_F(DelayedCallTest, UnknownOperationIsRefusedAndDestroyedTargetIsDropped) {
    auto* c = SceneObject::Create("A")->AddComponent<Caller>();
    EXPECT_FALSE(c->Invoke("NoSuchThing", 0.f));
    EXPECT_TRUE(Log::Contains("Invoke: Caller has no operation \"NoSuchThing\""));
    c->Invoke("Ping", 0.1f);
    auto* alive = SceneObject::Create("B")->AddComponent<Caller>();
    alive->Invoke("Ping", 0.1f);
    SceneObject::Destroy(&c->gameObject());
    world->RunFrames(20);
    EXPECT_EQ(Caller::pings, 1);  // only the live caller's call ran
    EXPECT_EQ(alive->log.size(), 1u);
}

TEST_F(DelayedCallTest, RoutineRunsFirstStepAtOnceThenOncePerFrame) {
    auto* s = SceneObject::Create("A")->AddComponent<Stepper>();
    s->StartRoutine(s->Count(3));
    EXPECT_EQ(s->log, (std::vector<std::string>{"step0@0"}));
    world->RunFrames(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"step0@0", "step1@1", "step2@2", "done"}));
}

TEST_F(DelayedCallTest, RoutineWaitsHonourTimeScale) {
    auto* s = SceneObject::Create("A")->AddComponent<Stepper>();
    Time::SetTimeScale(0.5f);
    s->StartRoutine(s->WaitScaled(0.25f));  // 30 frames at half speed
    s->StartRoutine(s->WaitReal(0.25f));    // 15 frames
    world->RunFrames(40);
    ASSERT_EQ(s->log.size(), 2u);
    EXPECT_EQ(s->log[0], "real@15");
    EXPECT_EQ(s->log[1], "scaled@30");
}

TEST_F(DelayedCallTest, StopAllRoutinesIncludingFromInsideOne) {
    auto* s = SceneObject::Create("A")->AddComponent<Stepper>();
    s->StartRoutine(s->Count(10));
    world->RunFrame();
    s->StopAllRoutines();
    world->RunFrames(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"step0@0", "step1@1"}));

    s->log.clear();
    s->StartRoutine(s->StopSelf());
    world->RunFrames(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"before"}));
}

TEST_F(DelayedCallTest, RoutinesEndWithTheirComponent) {
    auto* s = SceneObject::Create("A")->AddComponent<Stepper>();
    int steps = 0;
    bool freed = false;
    s->StartRoutine(s->CountOutside(&steps, &freed));
    world->RunFrames(2);
    EXPECT_EQ(steps, 3);  // the first step at once, then one a frame
    EXPECT_FALSE(freed);
    SceneObject::Destroy(&s->gameObject());
    world->RunFrame();  // the object lives to the end of this frame
    const int atDestroy = steps;
    world->RunFrames(5);
    EXPECT_EQ(steps, atDestroy);  // no step once its owner is gone
    EXPECT_TRUE(freed);           // and its frame is freed with its owner
}

} // namespace delayed_call_test
