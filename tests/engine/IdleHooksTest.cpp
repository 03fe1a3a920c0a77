// Components leaving and rejoining the per-frame lists while idle (Component::WantHooks):
// what a pass calls when wishes change inside it, the order on rejoining, and wishes that
// meet destruction, disabling and deactivation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"

using namespace engine;

namespace idle_hooks_test {

std::vector<std::string> g_calls;

class Ticker : public Component {
public:
    std::string Tag() const { return gameObject().name(); }
    void Start() override { g_calls.push_back(Tag() + ".Start"); }
    void Update() override {
        g_calls.push_back(Tag() + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_calls.push_back(Tag() + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(Tag() + ".FixedUpdate"); }
    void OnDestroy() override {
        g_calls.push_back(Tag() + ".OnDestroy");
        WantHooks(kUpdateHook, true);  // a wish from a dying component changes nothing
    }
    std::function<void()> onUpdate;
};
SKY_COMPONENT(Ticker, Component);

// Rests from its creation on.
class Sleeper : public Ticker {
public:
    void Awake() override { WantHooks(kUpdateHook | kLateUpdateHook | kFixedUpdateHook, false); }
};
SKY_COMPONENT(Sleeper, Ticker);

class IdleHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        world = testing_support::MakeWorld();
    }
    // Tickers named A, B, C... in creation order, run through their first frame.
    std::vector<Ticker*> Make(int n) {
        std::vector<Ticker*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(SceneObject::Create(std::string(1, char('A' + i)))->AddComponent<Ticker>());
        world->RunFrame();
        g_calls.clear();
        return out;
    }
    // The names called for one hook in the next frame.
    std::vector<std::string> Frame(const std::string& hook = "Update") {
        g_calls.clear();
        world->RunFrame();
        std::vector<std::string> out;
        for (const auto& c : g_calls)
            if (c.size() > hook.size() && c.compare(c.size() - hook.size(), hook.size(), hook) == 0 &&
                c[c.size() - hook.size() - 1] == '.')
                out.push_back(c.substr(0, c.find('.')));
        return out;
    }
    using Names = std::vector<std::string>;
    std::unique_ptr<World> world;
};

// A wish takes effect at once: a place still ahead in the running pass is called or
// skipped in it, a place gone by from the next pass.
TEST_F(IdleHooksTest, AWishInsideAPassTakesEffectAtOnce) {
    struct Case {
        const char* what;
        int actor, target;
        bool targetWasOff, want;
        Names thisFrame, nextFrame;
    };
    const Case cases[] = {
        {"an earlier one stops a later one", 0, 2, false, false, {"A", "B"}, {"A", "B"}},
        {"an earlier one wakes a later one", 0, 2, true, true, {"A", "B", "C"}, {"A", "B", "C"}},
        {"a later one wakes an earlier one", 2, 0, true, true, {"B", "C"}, {"A", "B", "C"}},
        {"a later one stops an earlier one", 2, 0, false, false, {"A", "B", "C"}, {"B", "C"}},
        {"one stops itself", 1, 1, false, false, {"A", "B", "C"}, {"A", "C"}},
    };
    for (const auto& c : cases) {
        world.reset();
        SetUp();
        auto t = Make(3);
        if (c.targetWasOff) t[c.target]->WantHooks(Component::kUpdateHook, false);
        bool done = false;
        t[c.actor]->onUpdate = [&] {
            if (done) return;
            done = true;
            t[c.target]->WantHooks(Component::kUpdateHook, c.want);
        };
        EXPECT_EQ(Frame(), c.thisFrame) << c.what;
        EXPECT_EQ(Frame(), c.nextFrame) << c.what;
    }
}

TEST_F(IdleHooksTest, RejoiningKeepsCreationOrderAndEachListIsItsOwn) {
    auto t = Make(5);
    t[1]->WantHooks(Component::kUpdateHook, false);
    t[3]->WantHooks(Component::kUpdateHook | Component::kLateUpdateHook, false);
    EXPECT_EQ(Frame(), (Names{"A", "C", "E"}));
    EXPECT_EQ(Frame("LateUpdate"), (Names{"A", "B", "C", "E"}));
    // Back in the opposite order to leaving.
    t[3]->WantHooks(Component::kUpdateHook | Component::kLateUpdateHook, true);
    t[1]->WantHooks(Component::kUpdateHook, true);
    EXPECT_EQ(Frame(), (Names{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(Frame("LateUpdate"), (Names{"A", "B", "C", "D", "E"}));
    t[2]->WantHooks(Component::kFixedUpdateHook, false);
    Names fixed;
    for (int i = 0; i < 3 && fixed.empty(); ++i) fixed = Frame("FixedUpdate");
    EXPECT_EQ(fixed, (Names{"A", "B", "D", "E"}));
    EXPECT_TRUE(t[2]->WantsHook(Component::kUpdateHook));
    EXPECT_FALSE(t[2]->WantsHook(Component::kFixedUpdateHook));
}

// Resting components that die still get OnDestroy; the lists close up over the dead and
// the survivors' later wishes still reach their own places.
TEST_F(IdleHooksTest, RestingComponentsThatDieLeaveTheRestInOrder) {
    auto t = Make(20);
    for (Ticker* c : t) c->WantHooks(Component::kUpdateHook, false);
    for (int i = 0; i < 20; i += 2) SceneObject::Destroy(&t[i]->gameObject());
    EXPECT_EQ(Frame("OnDestroy"), (Names{"A", "C", "E", "G", "I", "K", "M", "O", "Q", "S"}));
    Ticker* late = SceneObject::Create("Z")->AddComponent<Ticker>();
    for (int i = 19; i >= 1; i -= 2) t[i]->WantHooks(Component::kUpdateHook, true);
    EXPECT_EQ(Frame(), (Names{"B", "D", "F", "H", "J", "L", "N", "P", "R", "T", "Z"}));
    // Again after more die, one of them at once from inside a pass.
    const Ref<SceneObject> f(&t[5]->gameObject());
    t[3]->onUpdate = [f] {
        if (f) SceneObject::DestroyImmediate(f.get());
    };
    for (int i : {1, 7, 9, 11}) SceneObject::Destroy(&t[i]->gameObject());
    EXPECT_EQ(Frame(), (Names{"B", "D", "H", "J", "L", "N", "P", "R", "T", "Z"}));
    t[13]->WantHooks(Component::kUpdateHook, false);
    late->WantHooks(Component::kUpdateHook, false);
    EXPECT_EQ(Frame(), (Names{"D", "P", "R", "T"}));
    late->WantHooks(Component::kUpdateHook, true);
    t[13]->WantHooks(Component::kUpdateHook, true);
    EXPECT_EQ(Frame(), (Names{"D", "N", "P", "R", "T", "Z"}));
}

// Disabling or deactivating stops the calls whatever the wish; the wish is kept for when
// the component runs again.
TEST_F(IdleHooksTest, AWishOutlivesDisablingAndDeactivation) {
    struct Case {
        const char* what;
        bool deactivateParent;  // else the component is disabled
        bool wishBefore, wishWhileOff;
        Names whileOff, after;
    };
    const Case cases[] = {
        {"disabled while resting", false, false, false, {"A"}, {"A"}},
        {"disabled while working", false, true, true, {"A"}, {"A", "B"}},
        {"woken while disabled", false, false, true, {"A"}, {"A", "B"}},
        {"stopped while disabled", false, true, false, {"A"}, {"A"}},
        {"parent inactive while resting", true, false, false, {"A"}, {"A"}},
        {"woken while its parent is inactive", true, false, true, {"A"}, {"A", "B"}},
    };
    for (const auto& c : cases) {
        world.reset();
        SetUp();
        SceneObject::Create("A")->AddComponent<Ticker>();
        SceneObject* parent = SceneObject::Create("P");
        Ticker* b = SceneObject::Create("B", parent)->AddComponent<Ticker>();
        world->RunFrame();
        b->WantHooks(Component::kUpdateHook, c.wishBefore);
        if (c.deactivateParent)
            parent->SetActive(false);
        else
            b->SetEnabled(false);
        b->WantHooks(Component::kUpdateHook, c.wishWhileOff);
        EXPECT_EQ(Frame(), c.whileOff) << c.what;
        EXPECT_FALSE(world->Visits(*b, Component::kUpdateHook)) << c.what;
        if (c.deactivateParent)
            parent->SetActive(true);
        else
            b->SetEnabled(true);
        EXPECT_EQ(Frame(), c.after) << c.what;
        EXPECT_EQ(world->Visits(*b, Component::kUpdateHook), c.wishWhileOff) << c.what;
    }
}

// A component may rest from its Awake on: it still starts, and it is called once it asks.
TEST_F(IdleHooksTest, RestingFromAwakeStillStarts) {
    Sleeper* s = SceneObject::Create("S")->AddComponent<Sleeper>();
    world->RunFrames(3);
    EXPECT_EQ(g_calls, (Names{"S.Start"}));
    s->WantHooks(Component::kLateUpdateHook, true);
    EXPECT_EQ(Frame("LateUpdate"), (Names{"S"}));
    EXPECT_TRUE(Frame().empty());
}

} // namespace idle_hooks_test
