// What the frame caches must never get wrong: the hooks a class is visited for, the
// activity of objects in the hierarchy, and world placements, across every change that
// can make them stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace frame_cache_test {

// One list shared by all the components below, so tests can check the order of calls across
// objects as well as their number.
std::vector<std::string> g_calls;

class OnlyLate : public Component {
public:
    void LateUpdate() override { g_calls.push_back(gameObject().name() + ".LateUpdate"); }
};
SKY_COMPONENT(OnlyLate, Component);

// Overrides nothing itself: its base's FixedUpdate must still be called.
class FixedBase : public Component {
public:
    void FixedUpdate() override { g_calls.push_back(gameObject().name() + ".FixedUpdate"); }
};
SKY_ABSTRACT_COMPONENT(FixedBase, Component);
class FixedLeaf : public FixedBase {};
SKY_COMPONENT(FixedLeaf, FixedBase);

class Listener : public Component {
protected:
    // The empty body is enough: what matters is that the class overrides the hook, not what the
    // override does.
    void OnTriggerEnter(Collider&) override {}
};
SKY_COMPONENT(Listener, Component);

// Runs a test-supplied action from its Update, and records the call.
class Actor : public Component {
public:
    void Update() override {
        // Recorded before the action runs, so the entry is there whatever the action destroys or
        // adds.
        g_calls.push_back(gameObject().name() + ".Update");
        if (action) action(*this);
    }
    std::function<void(Actor&)> action;
};
SKY_COMPONENT(Actor, Component);

// Not registered: visited for everything, as before the registry knew it.
class Unregistered : public Component {};

class FrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        world = testing_support::MakeWorld();
    }
    // Matches the whole entry, object name and hook together, as in "O.Update".
    int Count(const std::string& call) const { return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call)); }
    std::unique_ptr<World> world;
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(FrameCacheTest, ComponentsAreVisitedForTheHooksTheirClassesOverride) {
    SceneObject* o = SceneObject::Create("O");
    // The checks compare the full mask, so a hook too many fails just as a missing one does.
    EXPECT_EQ(o->AddComponent<OnlyLate>()->hooks(), Component::kLateUpdateHook);
    EXPECT_EQ(o->AddComponent<FixedLeaf>()->hooks(), Component::kFixedUpdateHook);
    EXPECT_EQ(o->AddComponent<Listener>()->hooks(), Component::kContactHooks);  // a protected override counts
    EXPECT_EQ(o->AddComponent<Actor>()->hooks(), Component::kUpdateHook);
    EXPECT_EQ(o->AddComponent<Unregistered>()->hooks(), Component::kAllHooks);
    // Zero means the frame loop has no hook to call on this component.
    EXPECT_EQ(o->AddComponent<BoxCollider>()->hooks(), 0);
    // A frame as long as one fixed step makes FixedUpdate run once, so all three counts below can
    // be exactly 1.
    world->RunFrame(Time::fixedDeltaTime());  // starts them
    g_calls.clear();
    world->RunFrame(Time::fixedDeltaTime());
    EXPECT_EQ(Count("O.LateUpdate"), 1);
    EXPECT_EQ(Count("O.FixedUpdate"), 1);
    EXPECT_EQ(Count("O.Update"), 1);
}

TEST_F(FrameCacheTest, ActivityInTheHierarchyFollowsEveryChange) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B", a);
    SceneObject* c = SceneObject::Create("C", b);
    SceneObject* other = SceneObject::Create("Other");
    Actor* actor = c->AddComponent<Actor>();
    world->RunFrame();
    ASSERT_TRUE(c->activeInHierarchy());  // cached from here on
    // Only A's own flag changes. B and C must turn inactive through their parent, though their
    // cached answers said active.
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_FALSE(actor->isActiveAndEnabled());
    g_calls.clear();
    world->RunFrame();
    EXPECT_EQ(Count("C.Update"), 0);
    a->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    // C is read again after this, so its cached answer is "active" when B moves under the inactive
    // object.
    other->SetActive(false);
    ASSERT_TRUE(c->activeInHierarchy());
    b->SetParent(other);  // under an inactive parent
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(a->activeInHierarchy());
    // B becomes a root and its own flag was never cleared, so B and C are active again at once.
    b->SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    c->SetActive(false);
    c->SetActive(false);  // setting the same value twice changes nothing
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(b->activeInHierarchy());
    // A new object has no earlier answer to go stale, but its first one must already take the
    // inactive parent into account.
    SceneObject* late = SceneObject::Create("Late", c);  // created below an inactive object
    EXPECT_FALSE(late->activeInHierarchy());
}

TEST_F(FrameCacheTest, WorldPlacementFollowsWritesAboveAndReparenting) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* mid = SceneObject::Create("Mid", root);
    SceneObject* leaf = SceneObject::Create("Leaf", mid);
    mid->transform().SetLocalPosition({0.f, 1.f, 0.f});
    leaf->transform().SetLocalPosition({0.f, 0.f, 1.f});
    ExpectNear(leaf->transform().position(), {0.f, 1.f, 1.f});  // caches filled
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 expected;
    };
    SceneObject* elsewhere = SceneObject::Create("Elsewhere");
    elsewhere->transform().SetPosition({5.f, 0.f, 0.f});
    // The cases build on each other, so their order matters. The leaf starts at (0, 1, 1), and
    // moving the root gives (1, 1, 1). Turning the middle by 90 degrees swings the leaf's offset
    // from z to x, giving (2, 1, 0). Doubling the root's scale doubles both offsets but not the
    // root's own place: (1 + 2, 2, 0).
    const std::vector<Case> cases = {
        {"move the root", [&] { root->transform().SetPosition({1.f, 0.f, 0.f}); }, {1.f, 1.f, 1.f}},
        {"turn the middle", [&] { mid->transform().SetLocalEulerAngles({0.f, 90.f, 0.f}); }, {2.f, 1.f, 0.f}},
        {"scale the root", [&] { root->transform().SetLocalScale(Vector3(2.f)); }, {3.f, 2.f, 0.f}},
        {"write the root twice", [&] {
             // Nothing is read between the two writes, so the second one lands on placements that
             // are already out of date.
             root->transform().SetLocalScale(Vector3(1.f));
             root->transform().SetPosition({0.f, 0.f, 0.f});
         }, {1.f, 1.f, 0.f}},
        {"reparent keeping the world place", [&] { mid->SetParent(elsewhere, true); }, {1.f, 1.f, 0.f}},
        {"unparent keeping the local place", [&] { mid->SetParent(nullptr, false); }, {-4.f, 1.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)leaf->transform().position();  // every cache on the chain filled before the change
        // Reparenting with the world place kept leaves the middle at local (-5, 1, 0) under the
        // object at x = 5. Unparenting with that local place kept then puts the leaf at x = -5 + 1
        // = -4.
        c.change();
        const Vector3 p = leaf->transform().position();
        ExpectNear(p, c.expected);
        // The leaf's own position must map back to its origin, which fails if the inverse was left
        // stale while the position was refreshed.
        ExpectNear(leaf->transform().InverseTransformPoint(p), Vector3(0.f));
        // The leaf has no rotation of its own, so it must face where the middle's rotation points.
        ExpectNear(leaf->transform().forward(), mid->transform().rotation() * Vectors::Forward);
    }
}

// An animated limb at rest is written its rest pose every frame: that must not count as
// a move (it would keep its body awake and pushed to physics every step).
TEST_F(FrameCacheTest, WritingTheValueAlreadyHeldIsNoChange) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform().SetPosition({1.f, 2.f, 3.f});
    Transform& t = SceneObject::Create("Limb", parent)->transform();
    t.SetLocalEulerAngles({10.f, 20.f, 30.f});
    const uint64_t version = t.version();
    // The position is read first so that the cache is filled before its revision is noted;
    // otherwise a later read could change the revision by itself.
    const uint64_t cache = (void(t.position()), t.cacheRevision());
    t.SetLocalRotation(t.localRotation());
    t.SetLocalPosition(t.localPosition());
    t.SetLocalScale(t.localScale());
    // This write goes through world space, so the place converted back under the parent must also
    // be recognised as the one already held.
    t.SetPosition(t.position());
    EXPECT_EQ(t.version(), version);
    EXPECT_EQ(t.cacheRevision(), cache);
    // A real change must still count. The parent stands unrotated at (1, 2, 3), so the limb ends
    // up at (1, 3, 3).
    t.SetLocalPosition({0.f, 1.f, 0.f});
    EXPECT_NE(t.version(), version);
    ExpectNear(t.position(), {1.f, 3.f, 3.f});
}

TEST_F(FrameCacheTest, PhysicsWriteBackMovesWhatHangsBelowABody) {
    SceneObject* crate = SceneObject::Create("Crate");
    crate->transform().SetPosition({0.f, 5.f, 0.f});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    SceneObject* label = SceneObject::Create("Label", crate);
    label->transform().SetLocalPosition({0.f, 1.f, 0.f});
    // Reading the label here fills its cached placement, which the falling crate must then make
    // stale without anyone writing to the label.
    ExpectNear(label->transform().position(), {0.f, 6.f, 0.f});
    world->RunFrames(30);
    const float y = crate->transform().position().y;
    // There is no ground, so the crate falls freely; this makes sure it moved far enough for the
    // next check to mean something.
    EXPECT_LT(y, 4.f);
    ExpectNear(label->transform().position(), crate->transform().TransformPoint({0.f, 1.f, 0.f}));
}

TEST_F(FrameCacheTest, ComponentsDestroyedOrAddedDuringAFrame) {
    SceneObject* first = SceneObject::Create("First");
    SceneObject* second = SceneObject::Create("Second");
    SceneObject* third = SceneObject::Create("Third");
    Actor* a = first->AddComponent<Actor>();
    second->AddComponent<Actor>();
    third->AddComponent<Actor>();
    world->RunFrame();
    g_calls.clear();
    // The first destroys the second object at once and the third's component at the
    // frame's end, and adds a component that must wait for the next frame.
    a->action = [&](Actor& self) {
        // Second comes later in the same round of updates, so its component is gone before its
        // turn and must not be called.
        self.world().DestroyImmediate(second);
        // Third's component is only marked here, yet its Update must be skipped in this frame too,
        // as the single entry expected below shows.
        Component::Destroy(third->GetComponent<Actor>());
        self.gameObject().AddComponent<OnlyLate>();
        // The action must run once only: a second run would try to destroy the same object again.
        self.action = nullptr;
    };
    world->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"First.Update"}));
    g_calls.clear();
    world->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"First.Update", "First.LateUpdate"}));
    // First and Third remain as roots. Third lost its component, not its object.
    EXPECT_EQ(world->RootObjects().size(), 2u);
    EXPECT_EQ(third->GetComponent<Actor>(), nullptr);
}

TEST_F(FrameCacheTest, ALargeBatchDiesInOnePassAndLeavesTheRestRunning) {
    std::vector<SceneObject*> doomed;
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = SceneObject::Create("Doomed" + std::to_string(i));
        o->AddComponent<Actor>();
        // The child is never destroyed by name. It must go with its parent, or "Child.FixedUpdate"
        // would appear in the final list.
        SceneObject::Create("Child", o)->AddComponent<FixedLeaf>();
        doomed.push_back(o);
    }
    // Created after all 300 doomed objects, so its components must keep running when everything
    // ahead of them is removed.
    SceneObject* keeper = SceneObject::Create("Keeper");
    keeper->AddComponent<Actor>();
    keeper->AddComponent<FixedLeaf>();
    world->RunFrame();
    for (SceneObject* o : doomed) SceneObject::Destroy(o);
    // Destroy only marks the objects, and this frame carries the removal out, so calls are counted
    // from the frame after it.
    world->RunFrame();
    g_calls.clear();
    world->RunFrame(Time::fixedDeltaTime());
    // The exact list shows that no doomed object was called, that Keeper ran each hook once, and
    // that FixedUpdate comes before Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Keeper.FixedUpdate", "Keeper.Update"}));
    EXPECT_EQ(world->RootObjects().size(), 1u);
}

} // namespace frame_cache_test
