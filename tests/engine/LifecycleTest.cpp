#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WorldLocal.h"
#include "engine/input/Input.h"

using namespace engine;

namespace lifecycle_test {

std::vector<std::string> g_calls;

// Records every hook it receives, tagged with its object's name.
class Recorder : public Component {
public:
    std::string Tag() const { return gameObject().name(); }
    void Awake() override { g_calls.push_back(Tag() + ".Awake"); }
    void Start() override { g_calls.push_back(Tag() + ".Start"); }
    void Update() override {
        g_calls.push_back(Tag() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_calls.push_back(Tag() + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(Tag() + ".FixedUpdate"); }
    void OnDestroy() override { g_calls.push_back(Tag() + ".OnDestroy"); }
    std::function<void(Recorder&)> onUpdate;
};
SKY_COMPONENT(Recorder, Component);

std::vector<std::string> Filtered(const std::string& needle) {
    std::vector<std::string> out;
    for (auto& c : g_calls)
        if (c.find(needle) != std::string::npos) out.push_back(c);
    return out;
}

// Destroys its own object at once when awakened, like a duplicate singleton.
class SelfRemover : public Component {
public:
    void Awake() override { world().DestroyImmediate(&gameObject()); }
};
SKY_COMPONENT(SelfRemover, Component);

// Destroys another object at once from its OnDestroy.
class Chaser : public Component {
public:
    Ref<SceneObject> other;
    void OnDestroy() override {
        if (other) world().DestroyImmediate(other.get());
    }
};
SKY_COMPONENT(Chaser, Component);

// Destroys its own object at once from its OnDestroy, then still reads it (as a
// component may until its hook returns).
class ObjectTaker : public Component {
public:
    void OnDestroy() override {
        g_calls.push_back(gameObject().name() + ".Taker.OnDestroy");
        SceneObject::DestroyImmediate(&gameObject());
        g_calls.push_back(gameObject().name() + ".Taker.After");
    }
};
SKY_COMPONENT(ObjectTaker, Component);

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        world = testing_support::MakeWorld();
    }
    std::unique_ptr<World> world;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    SceneObject* a = SceneObject::Create("A");
    a->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Awake"}));  // at once
    // Fixed step 0.02 and frame 1/60: the first frame runs no physics step.
    world->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Awake", "A.Start", "A.Update", "A.LateUpdate"}));
    g_calls.clear();
    world->RunFrame();  // accumulated 2/60 > 0.02: one step, before Update
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    SceneObject* a = SceneObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    bool made = false;
    r->onUpdate = [&](Recorder&) {
        if (made) return;
        made = true;
        SceneObject::Create("B")->AddComponent<Recorder>();
    };
    world->RunFrame();
    EXPECT_EQ(Filtered("B."), (std::vector<std::string>{"B.Awake"}));
    world->RunFrame();
    EXPECT_EQ(Filtered("B."), (std::vector<std::string>{"B.Awake", "B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringFrameIsDeferredToItsEnd) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    auto* ra = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Ref<SceneObject> refB(b);
    ra->onUpdate = [&](Recorder&) {
        if (refB) SceneObject::Destroy(refB.get());
    };
    world->RunFrame();
    // B still got its Update and LateUpdate in the frame it was destroyed, then OnDestroy.
    EXPECT_EQ(Filtered("B."),
              (std::vector<std::string>{"B.Awake", "B.Start", "B.Update", "B.LateUpdate", "B.OnDestroy"}));
    EXPECT_FALSE(refB);
    g_calls.clear();
    world->RunFrame();
    EXPECT_TRUE(Filtered("B.").empty());
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestructionOfObjectChildrenAndComponents) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    auto* comp = child->AddComponent<Recorder>();
    Ref<SceneObject> rp(parent), rc(child);
    Ref<Recorder> rcomp(comp);
    Ref<Component> rbase(comp);
    SceneObject::Destroy(parent);
    EXPECT_TRUE(rc && rcomp);  // deferred: still readable in this frame
    world->RunFrame();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rcomp);
    EXPECT_FALSE(rbase);
}

TEST_F(LifecycleTest, ImmediateDestroyAndComponentDestroy) {
    SceneObject* a = SceneObject::Create("A");
    auto* r1 = a->AddComponent<Recorder>();
    auto* r2 = a->AddComponent<Recorder>();
    Ref<Recorder> ref1(r1), ref2(r2);
    Component::Destroy(r1);
    world->RunFrame();
    EXPECT_FALSE(ref1);
    ASSERT_TRUE(ref2);
    EXPECT_EQ(a->GetComponents<Recorder>().size(), 1u);
    Ref<SceneObject> ra(a);
    world->DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(ref2);
}

// A component destroyed alone whose OnDestroy destroys its own object at once: the
// object's other parts go in that inner destruction, and the component's memory lasts
// until its own destruction is done with it.
TEST_F(LifecycleTest, ComponentDestroyedAloneTakesItsObjectAlongFromItsOnDestroy) {
    for (const bool deferred : {true, false}) {
        SCOPED_TRACE(deferred ? "deferred" : "immediate");
        g_calls.clear();
        SceneObject* a = SceneObject::Create("A");
        SceneObject* child = SceneObject::Create("C", a);
        auto* taker = a->AddComponent<ObjectTaker>();
        a->AddComponent<Recorder>();
        child->AddComponent<Recorder>();
        Ref<SceneObject> ra(a), rc(child);
        Ref<ObjectTaker> rt(taker);
        if (deferred) {
            Component::Destroy(taker);
            world->RunFrame();
        } else {
            world->DestroyImmediate(taker);
        }
        EXPECT_FALSE(ra);
        EXPECT_FALSE(rc);
        EXPECT_FALSE(rt);
        EXPECT_EQ(Filtered("OnDestroy"),
                  (std::vector<std::string>{"A.Taker.OnDestroy", "A.OnDestroy", "C.OnDestroy"}));
        EXPECT_EQ(Filtered("After"), (std::vector<std::string>{"A.Taker.After"}));
        EXPECT_TRUE(world->AllObjects().empty());
        world->RunFrames(2);  // nothing of it is left to visit
    }
}

TEST_F(LifecycleTest, InactiveObjectsGetNoFrameCallsUntilActivated) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    child->AddComponent<Recorder>();
    parent->SetActive(false);
    world->RunFrames(3);
    EXPECT_EQ(Filtered("C."), (std::vector<std::string>{"C.Awake"}));
    parent->SetActive(true);
    world->RunFrame();
    EXPECT_EQ(Filtered("C."), (std::vector<std::string>{"C.Awake", "C.Start", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingFromAwakeAndFromOnDestroyIsSafe) {
    // A component that removes its object during Awake takes its later siblings along
    // before they are awakened.
    SceneObject* dup = SceneObject::Create("Dup");
    world->BeginLoading();
    dup->AddComponent<SelfRemover>();
    auto* late = dup->AddComponent<Recorder>();
    world->EndLoading();
    Ref<Recorder> lateRef(late);
    world->AwakeComponents({dup->components()[0].get(), late});
    EXPECT_FALSE(lateRef);
    EXPECT_TRUE(Filtered("Dup.").empty());

    // OnDestroy that destroys, at once, an object dying in the same batch.
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B", a);
    a->AddComponent<Chaser>()->other = b;
    b->AddComponent<Recorder>();
    SceneObject::Destroy(a);
    world->RunFrame();
    EXPECT_EQ(Filtered("B.OnDestroy").size(), 1u);
}

TEST_F(LifecycleTest, ShutdownDestroysEverythingAndTheWorldsStateEndsWithIt) {
    static WorldPointer<int> instance;
    static WorldEvent<> worldEvent;
    static int value = 5;
    instance = &value;
    int calls = 0;
    worldEvent.Add(HandlerId{&calls, {}}, [&] { ++calls; });
    SceneObject::Create("A")->AddComponent<Recorder>();
    world->Shutdown();
    EXPECT_EQ(Filtered("OnDestroy"), (std::vector<std::string>{"A.OnDestroy"}));
    world.reset();
    EXPECT_EQ(instance, nullptr);
    EXPECT_EQ(worldEvent.Count(), 0);
    worldEvent();
    EXPECT_EQ(calls, 0);
}

// Each world starts with state of its own, whatever was set before it or outside it: a
// second run sees the ids, the screen and the handles the first saw.
TEST(WorldStart, TwoWorldsInARowStartAlike) {
    static int value = 5;
    static WorldPointer<int> instance;
    struct Start {
        uint64_t objectId, componentId, childId;
        int width, height;
        bool instanceClear;
        bool operator==(const Start&) const = default;
    };
    auto run = [] {
        auto world = testing_support::MakeWorld();
        Start s{};
        s.width = Screen::width();
        s.height = Screen::height();
        s.instanceClear = instance == nullptr;
        SceneObject* a = world->CreateObject("A");
        s.objectId = a->InstanceId();
        s.componentId = a->AddComponent<Recorder>()->InstanceId();
        s.childId = SceneObject::Create("B", a)->InstanceId();
        world->RunFrames(2);
        Screen::SetSize(300, 500);  // a window of another size
        instance = &value;
        return s;
    };
    Screen::SetSize(640, 480);
    instance = &value;  // set while no world runs
    const Start first = run();
    const Start second = run();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second.width, 1080);
    EXPECT_EQ(second.height, 2340);
    EXPECT_TRUE(second.instanceClear);
    EXPECT_EQ(second.objectId + 1, second.componentId);
    EXPECT_EQ(instance, &value);  // outside every world, what was set there stays
    Screen::Reset();
    instance = nullptr;
}

// Between calls the newest living world is the active one; an older one ending leaves
// the newer one's state alone.
TEST(WorldStart, AnOlderWorldEndingLeavesTheNewerOnesState) {
    static int value = 5;
    static WorldPointer<int> instance;
    auto older = testing_support::MakeWorld();
    older->CreateObject("Old")->AddComponent<Recorder>();
    auto newer = testing_support::MakeWorld();
    EXPECT_EQ(World::Current(), newer.get());
    instance = &value;
    older.reset();
    EXPECT_EQ(instance, &value);
    EXPECT_EQ(World::Current(), newer.get());
    newer.reset();
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_EQ(instance, nullptr);
}

// Two worlds stepped in turn on one thread: each frame runs in its own world's clock,
// random sequence and ids, and between frames the newer one stays the active one.
TEST(WorldStart, InterleavedWorldsEachKeepTheirOwnState) {
    struct Draws : Component {
        std::vector<float> values;
        std::vector<long> frames;
        void Update() override {
            values.push_back(Random::Value());
            frames.push_back(Time::frameCount());
        }
    };
    auto make = [](uint64_t seed) {
        WorldOptions o;
        o.echoLog = false;
        o.seed = seed;
        return std::make_unique<World>(o);
    };
    auto a = make(7);
    auto b = make(7);
    Draws* da = a->CreateObject("D")->AddComponent<Draws>();
    Draws* db = b->CreateObject("D")->AddComponent<Draws>();
    EXPECT_EQ(da->InstanceId(), db->InstanceId());
    for (int i = 0; i < 3; ++i) {
        a->RunFrame();
        a->RunFrame();
        b->RunFrame();
    }
    b->RunFrames(3);
    EXPECT_EQ(World::Current(), b.get());
    ASSERT_EQ(da->values.size(), 6u);
    EXPECT_EQ(da->values, db->values);  // the same seed draws the same, turn by turn
    EXPECT_EQ(da->frames, db->frames);
    EXPECT_EQ(da->frames.back(), 6);
    {
        ActiveWorld active(*a);
        EXPECT_EQ(World::Current(), a.get());
        EXPECT_EQ(Time::frameCount(), 6);
    }
    EXPECT_EQ(Time::frameCount(), 6);
    b.reset();
    EXPECT_EQ(World::Current(), a.get());
}

} // namespace lifecycle_test

namespace lifecycle_test {

// A step far below the frame time, or a time scale far above 1, runs at most 16 steps a
// frame; the backlog is dropped rather than carried into the next frame.
TEST_F(LifecycleTest, PhysicsStepsPerFrameAreCapped) {
    struct Limits {
        const char* what;
        float step, timeScale;
    };
    for (const Limits& l : {Limits{"a step of a microsecond", 1e-6f, 1.f}, Limits{"a time scale of 1e30", 0.02f, 1e30f}}) {
        SCOPED_TRACE(l.what);
        world = testing_support::MakeWorld();
        SceneObject::Create("A")->AddComponent<Recorder>();
        Time::SetFixedDeltaTime(l.step);
        Time::SetTimeScale(l.timeScale);
        world->RunFrame();  // Start; physics steps come to started components only
        for (int frame = 0; frame < 3; ++frame) {
            g_calls.clear();
            world->RunFrame();
            EXPECT_EQ(Filtered("FixedUpdate").size(), 16u) << "frame " << frame;
        }
        Time::SetTimeScale(1.f);
        Time::SetFixedDeltaTime(0.02f);
    }
}

} // namespace lifecycle_test
