// Hostile orders of lifecycle operations: each one a hook or routine doing something
// awkward to an object at an awkward moment. Every order must leave no handle reading a
// freed object and nothing queued that has gone (the address sanitizer build catches a
// read of freed memory), and the world must go on stepping.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

using namespace engine;

namespace lifecycle_hostile_test {

#ifdef NDEBUG
constexpr bool kContractsChecked = false;
#else
constexpr bool kContractsChecked = true;  // a broken rule stops a debug build
#endif

std::vector<std::string> g_log;

// A component whose hooks run what the test gives them.
class Scripted : public Component {
public:
    using Fn = std::function<void(Scripted&)>;
    Fn onAwake, onStart, onUpdate, onLateUpdate, onDestroy;
    std::string Name() const { return gameObject().name(); }
    void Awake() override { Run(onAwake); }
    void Start() override {
        g_log.push_back(Name() + ".Start");
        Run(onStart);
    }
    void Update() override {
        g_log.push_back(Name() + ".Update");
        Run(onUpdate);
    }
    void LateUpdate() override { Run(onLateUpdate); }
    void OnDestroy() override {
        g_log.push_back(Name() + ".OnDestroy");
        Run(onDestroy);
    }
    // Routines for the tests below.
    Routine WaitForever() {
        for (;;) co_await NextFrame{};
    }
    Routine Once(std::function<void()> step) {
        step();
        co_await NextFrame{};
        step();
        // ends here, in the same step as the second call
    }

private:
    // The hook's function is moved out first: the hook may destroy this component, and
    // a hook runs once.
    void Run(Fn& f) {
        if (!f) return;
        Fn fn = std::move(f);
        fn(*this);
    }
};
SKY_COMPONENT(Scripted, Component);

class LifecycleHostileTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        world = testing_support::MakeWorld(assets.dir());
    }
    // Whatever the order did, the world's lists and handles are in order after it.
    void TearDown() override { EXPECT_EQ(world->CheckLifetimes(), ""); }
    static Scripted* Add(SceneObject* o) { return o->AddComponent<Scripted>(); }
    static int Count(const std::string& entry) {
        return static_cast<int>(std::count(g_log.begin(), g_log.end(), entry));
    }
    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
};

// An OnDestroy that destroys its own object at once and then reads the object's
// children, whether the component went alone or with its object.
TEST_F(LifecycleHostileTest, OnDestroyDestroysItsOwnObjectAtOnceThenReadsItsChildren) {
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "the component destroyed alone" : "its object destroyed");
        g_log.clear();
        SceneObject* a = SceneObject::Create("A");
        SceneObject::Create("C1", a);
        Add(SceneObject::Create("C2", a));
        Scripted* s = Add(a);
        Ref<SceneObject> ra(a);
        std::vector<std::string> seen;
        s->onDestroy = [&](Scripted& self) {
            SceneObject& obj = self.gameObject();
            SceneObject::DestroyImmediate(&obj);
            for (SceneObject* c : obj.children()) seen.push_back(c->name());
        };
        if (alone)
            Component::Destroy(s);
        else
            SceneObject::Destroy(a);
        world->RunFrames(2);
        EXPECT_FALSE(ra);
        EXPECT_EQ(Count("C2.OnDestroy"), 1);
        EXPECT_TRUE(world->AllObjects().empty());
    }
}

// A child's OnDestroy destroys its parent at once, the child going deferred or at once.
TEST_F(LifecycleHostileTest, ChildOnDestroyDestroysItsParentAtOnce) {
    for (const bool deferred : {true, false}) {
        SCOPED_TRACE(deferred ? "deferred" : "immediate");
        g_log.clear();
        SceneObject* a = SceneObject::Create("A");
        Add(a);
        SceneObject* b = SceneObject::Create("B", a);
        Add(b)->onDestroy = [](Scripted& self) { SceneObject::DestroyImmediate(self.gameObject().parent()); };
        Ref<SceneObject> ra(a), rb(b);
        if (deferred) {
            SceneObject::Destroy(b);
            world->RunFrame();
        } else {
            SceneObject::DestroyImmediate(b);
        }
        EXPECT_FALSE(ra);
        EXPECT_FALSE(rb);
        EXPECT_EQ(Count("A.OnDestroy"), 1);
        EXPECT_EQ(Count("B.OnDestroy"), 1);
        world->RunFrames(2);
        EXPECT_TRUE(world->AllObjects().empty());
    }
}

// A child, or a component, queued for the end of the frame whose object is then
// destroyed at once.
TEST_F(LifecycleHostileTest, QueuedChildOrComponentWhoseObjectIsThenDestroyedAtOnce) {
    for (const bool component : {false, true}) {
        SCOPED_TRACE(component ? "a component" : "a child");
        g_log.clear();
        SceneObject* a = SceneObject::Create("A");
        SceneObject* b = SceneObject::Create("B", a);
        Scripted* sb = Add(b);
        if (component)
            Component::Destroy(sb);
        else
            SceneObject::Destroy(b);
        SceneObject::DestroyImmediate(a);
        world->RunFrames(2);
        EXPECT_EQ(Count("B.OnDestroy"), 1);
        EXPECT_TRUE(world->AllObjects().empty());
    }
}

// A component waiting to start (on an inactive object, or disabled) that another
// component's Start destroys at once.
TEST_F(LifecycleHostileTest, WaitingComponentDestroyedAtOnceByAnotherStart) {
    for (const bool disabled : {true, false}) {
        SCOPED_TRACE(disabled ? "disabled" : "inactive");
        g_log.clear();
        SceneObject* waiter = SceneObject::Create("Waiter");
        Scripted* w = Add(waiter);
        if (disabled)
            w->SetEnabled(false);
        else
            waiter->SetActive(false);
        Ref<SceneObject> target(waiter);
        Add(SceneObject::Create("Killer"))->onStart = [target](Scripted&) {
            if (target) SceneObject::DestroyImmediate(target.get());
        };
        world->RunFrames(3);
        EXPECT_FALSE(target);
        EXPECT_EQ(Count("Waiter.OnDestroy"), 1);
        EXPECT_EQ(Count("Waiter.Start"), 0);
    }
}

// An OnDestroy that adds a component or a child to its dying object, or moves a
// survivor under it: each is refused (debug builds stop at the broken rule), the dying
// object goes as it was and the survivor lives on where it was.
TEST_F(LifecycleHostileTest, OnDestroyAddsToItsDyingObjectOrMovesASurvivorUnderIt) {
    enum Order { kAddComponent, kAddChild, kMoveSurvivorUnder };
    for (const Order order : {kAddComponent, kAddChild, kMoveSurvivorUnder}) {
        SCOPED_TRACE(order);
        g_log.clear();
        SceneObject* a = SceneObject::Create("A");
        SceneObject* survivor = SceneObject::Create("Survivor");
        Add(survivor);
        bool refused = false;
        Scripted* orderer = Add(a);
        orderer->onDestroy = [&, order](Scripted& self) {
            SceneObject& dying = self.gameObject();
            if (order == kAddComponent) refused = Add(&dying) == nullptr;
            if (order == kAddChild) refused = SceneObject::Create("Kid", &dying) == nullptr;
            if (order == kMoveSurvivorUnder) {
                survivor->SetParent(&dying);
                refused = survivor->parent() == nullptr;
            }
        };
        Ref<SceneObject> rs(survivor);
        SceneObject::Destroy(a);
        EXPECT_DEBUG_DEATH(world->RunFrames(3), "dying or dead");
        if (kContractsChecked) {
            orderer->onDestroy = nullptr;  // as the child process did, without the order
            SceneObject::DestroyImmediate(a);
            SceneObject::DestroyImmediate(survivor);
            continue;
        }
        EXPECT_TRUE(refused);
        ASSERT_TRUE(rs);
        EXPECT_EQ(world->AllObjects().size(), 1u);
        EXPECT_EQ(Count("Survivor.OnDestroy"), 0);
        EXPECT_GE(Count("Survivor.Update"), 2);
        SceneObject::DestroyImmediate(survivor);
    }
}

// An Update that destroys its own object at once reads itself until it returns; the
// object's later components get no Update, and an OnDestroy that loads a scene at once
// takes the rest of the old scene along.
TEST_F(LifecycleHostileTest, UpdateDestroysItsOwnObjectAtOnceAndOnDestroyLoadsAScene) {
    assets.Write("scenes/Next.json", R"({"objects": [{"name": "Fresh", "components": [{"type": "Scripted"}]}]})");
    ASSERT_TRUE(world->LoadSceneNow("Next"));
    SceneObject* a = SceneObject::Create("A");
    std::string readAfter;
    Add(a)->onUpdate = [&](Scripted& self) {
        SceneObject::DestroyImmediate(&self.gameObject());
        readAfter = self.Name() + (self.IsAlive() ? " alive" : " dead");
    };
    Add(a);  // later in the Update list: never called
    Add(SceneObject::Create("B"))->onDestroy = [&](Scripted&) { world->LoadSceneNow("Next"); };
    world->RunFrame();
    EXPECT_EQ(readAfter, "A dead");
    EXPECT_EQ(Count("A.Update"), 1);
    EXPECT_EQ(Count("A.OnDestroy"), 2);
    EXPECT_EQ(Count("B.OnDestroy"), 0);  // B lives on: only A died
    SceneObject::Destroy(world->FindByPath("/B"));
    world->RunFrame();
    EXPECT_EQ(Count("B.OnDestroy"), 1);
    ASSERT_EQ(world->AllObjects().size(), 1u);
    EXPECT_EQ(world->AllObjects()[0]->name(), "Fresh");
    world->RunFrames(2);
}

// A component whose Awake destroys its own object at once (a duplicate singleton):
// AddComponent hands back nothing, and the component's siblings waiting to be awakened
// in a loader's batch are never awakened.
TEST_F(LifecycleHostileTest, AwakeThatDestroysItsOwnObjectLeavesNothingBehind) {
    SceneObject* a = SceneObject::Create("A");
    auto* added = a->AddComponent<Scripted>();
    ASSERT_NE(added, nullptr);
    Ref<SceneObject> ra(a);
    added->onStart = [](Scripted&) {};
    auto next = std::make_unique<Scripted>();
    next->onAwake = [](Scripted& self) { SceneObject::DestroyImmediate(&self.gameObject()); };
    EXPECT_EQ(a->AddComponent(std::move(next)), nullptr);
    EXPECT_FALSE(ra);
    EXPECT_EQ(Count("A.OnDestroy"), 2);  // both were awakened: the second in its own Awake
    world->RunFrames(2);
    EXPECT_EQ(Count("A.Start"), 0);
}

// A scene loaded at once while destroys are pending: queued ones of the old scene go
// with it, queued persistent ones still go at the end of the frame.
TEST_F(LifecycleHostileTest, SceneLoadedAtOnceWhileADestroyIsPending) {
    assets.Write("scenes/Next.json", R"({"objects": [{"name": "Fresh", "components": [{"type": "Scripted"}]}]})");
    for (const bool fromHook : {false, true}) {
        SCOPED_TRACE(fromHook ? "from a hook" : "from outside a frame");
        g_log.clear();
        ASSERT_TRUE(world->LoadSceneNow("Next"));
        SceneObject* old = SceneObject::Create("Old");
        Add(old);
        SceneObject* kept = SceneObject::Create("Kept");
        Add(kept);
        SceneObject::DontDestroyOnLoad(kept);
        auto load = [&] {
            SceneObject::Destroy(old);
            SceneObject::Destroy(kept);
            world->LoadSceneNow("Next");
        };
        if (fromHook)
            Add(kept)->onUpdate = [&](Scripted&) { load(); };
        else
            load();
        world->RunFrames(2);
        EXPECT_EQ(Count("Old.OnDestroy"), 1);
        EXPECT_EQ(Count("Kept.OnDestroy"), fromHook ? 2 : 1);
        ASSERT_EQ(world->AllObjects().size(), 1u);
        EXPECT_EQ(world->AllObjects()[0]->name(), "Fresh");
    }
}

// A routine that stops, or destroys, the owner of a routine before it in the list and
// then ends in the same step; the world must not resume a finished routine.
TEST_F(LifecycleHostileTest, RoutineStopsAnEarlierRoutinesOwnerThenEnds) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroys the owner" : "stops its routines");
        g_log.clear();
        SceneObject* a = SceneObject::Create("A");
        Scripted* first = Add(a);
        Scripted* second = Add(SceneObject::Create("B"));
        first->StartRoutine(first->WaitForever());
        Ref<Scripted> rf(first);
        int steps = 0;
        second->StartRoutine(second->Once([&, rf] {
            ++steps;
            if (steps < 2 || !rf) return;
            if (destroy)
                SceneObject::DestroyImmediate(&rf->gameObject());
            else
                rf->StopAllRoutines();
        }));
        world->RunFrames(4);
        EXPECT_EQ(steps, 2);
    }
}

} // namespace lifecycle_hostile_test
