#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "HoverStage.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "game/islands/PropSpawn.h"

using namespace engine;
using game::PropManager;
using game::PropSpawn;
using hover_stage::kDt;

namespace prop_spawn_test {

// Reads a spawner's children in the first Update of the stage, after every Start ran.
class ChildCount : public Component {
public:
    void Update() override {
        if (seen < 0 && target) seen = static_cast<int>(target->children().size());
    }
    Ref<SceneObject> target;
    int seen = -1;
};

class PropSpawnTest : public hover_stage::HoverStage {
protected:
    void SetUp() override {
        HoverStage::SetUp();
        spawner = Find("/Island_1/Spawner")->GetComponent<PropSpawn>();
        ASSERT_NE(spawner, nullptr);
        // A bare spot (the placeholder went at the start); the clock starts with the game.
        ASSERT_TRUE(spawner->gameObject().children().empty());
        spawner->spawnDelay = 2.f;
        blocker = world->CreateObject("Blocker");
        blocker->SetLayer(LayerMask::NameToLayer("Prop"));
        blocker->AddComponent<BoxCollider>();
        Away();
    }
    void Away() { blocker->transform().SetPosition({-30.f, 0.f, -30.f}); }
    void OnSpot() { blocker->transform().SetPosition(spawner->Position() + Vector3(0.f, 0.5f, 0.f)); }
    int Props() const { return static_cast<int>(spawner->gameObject().children().size()); }
    // Runs frames until the spawner makes a prop; the game time of that frame, relative to `t0`.
    float RunUntilSpawn(float t0, const std::function<void(float)>& script, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            script(Time::time() + kDt - t0);
            Frames(1);
            if (Props() > 0) return Time::time() - t0;
        }
        return -1.f;
    }

    PropSpawn* spawner = nullptr;
    SceneObject* blocker = nullptr;
};

TEST_F(PropSpawnTest, PlaceholderGoesBeforeTheFirstFrame) {
    world.reset();
    world = testing_support::MakeWorld(assets.dir());
    ASSERT_TRUE(world->LoadSceneNow("TestHover"));
    SceneObject* s = world->FindByPath("/Island_1/Spawner");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->children().size(), 1u);
    auto* probe = world->CreateObject("Probe")->AddComponent<ChildCount>();
    probe->target.Reset(s);
    std::vector<std::string> faults;
    s->GetComponent<PropSpawn>()->ConfigurationFaults(faults);
    EXPECT_TRUE(faults.empty());
    world->RunFrame(kDt);
    EXPECT_EQ(probe->seen, 0);
    game::IslandManager* isl = world->FindByPath("/Island_1")->GetComponent<game::IslandManager>();
    ASSERT_EQ(isl->Spawns.size(), 1u);
    EXPECT_EQ(isl->Spawns[0].get(), s->GetComponent<PropSpawn>());
}

TEST_F(PropSpawnTest, SpawnerWithoutChildIsAFaultNotACrash) {
    gm->SetState(game::GameState::Inactive);
    SceneObject* o = world->CreateObject("Bare", Find("/Island_1"));
    auto* bare = o->AddComponent<PropSpawn>();
    bare->propPrb.name = "Crate";
    std::vector<std::string> faults;
    bare->ConfigurationFaults(faults);
    EXPECT_EQ(faults.size(), 1u);
    Frames(2);
    bare->propPrb.name = "NoSuchTemplate";
    faults.clear();
    bare->ConfigurationFaults(faults);
    EXPECT_EQ(faults.size(), 2u);
    EXPECT_EQ(bare->MakeSpawn(), nullptr);
}

TEST_F(PropSpawnTest, NothingIsMadeWhileTheGameIsNotPlaying) {
    for (game::GameState s : {game::GameState::Inactive, game::GameState::Failed, game::GameState::Finished}) {
        gm->SetState(s);
        Frames(64 * 3);
        EXPECT_EQ(Props(), 0);
    }
}

TEST_F(PropSpawnTest, DelayRunsFromTheFirstFreeFrame) {
    // Free at 0, occupied from 0.5 s to 1.5 s, free after: made in the first frame at 2 s.
    const float t0 = Time::time() + kDt;
    const float at = RunUntilSpawn(t0, [this](float t) {
        if (t >= 0.5f && t < 1.5f)
            OnSpot();
        else
            Away();
    });
    EXPECT_EQ(at, 2.f);
}

TEST_F(PropSpawnTest, SpawnWaitsForTheSpaceToBeFree) {
    // The delay passes at 2 s while the spot is taken; the prop comes with the first free frame.
    const float t0 = Time::time() + kDt;
    const float at = RunUntilSpawn(t0, [this](float t) {
        if (t >= 1.5f && t < 2.5f)
            OnSpot();
        else
            Away();
    });
    EXPECT_EQ(at, 2.5f);
}

TEST_F(PropSpawnTest, NewPropGrowsInAboveTheSpawnerAndJoinsTheIsland) {
    const float t0 = Time::time() + kDt;
    ASSERT_GT(RunUntilSpawn(t0, [](float) {}), 0.f);
    SceneObject* made = spawner->gameObject().children().front();
    auto* prop = made->GetComponent<PropManager>();
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(made->name(), "Crate(Clone)");
    const Vector3 expected = spawner->Position() + Vector3(0.f, spawner->spawnHeight, 0.f);
    EXPECT_NEAR(glm::length(made->transform().position() - expected), 0.f, 1e-5f);
    EXPECT_EQ(prop->MainIsland.get(), island);

    Frames(1);  // its first frame: available, registered, growing from nothing
    EXPECT_EQ(island->Props.size(), 4u);
    EXPECT_EQ(made->layer(), LayerMask::NameToLayer("Prop"));
    EXPECT_TRUE(prop->RigBodies.front()->isKinematic());
    EXPECT_FLOAT_EQ(prop->RigBodies.front()->mass(), params->propParams.totalMass);
    EXPECT_LT(prop->Scale().x, 0.2f);
    Frames(static_cast<int>(prop->showTime / kDt) + 1);
    EXPECT_FLOAT_EQ(prop->Scale().x, 1.f);

    // It occupies the spot: no second prop however long the wait.
    Frames(64 * 4);
    EXPECT_EQ(Props(), 1);
}

TEST_F(PropSpawnTest, PropHeldByTheBeamLeavesTheSpaceFree) {
    const float t0 = Time::time() + kDt;
    ASSERT_GT(RunUntilSpawn(t0, [](float) {}), 0.f);
    auto* prop = spawner->gameObject().children().front()->GetComponent<PropManager>();
    Frames(20);
    EXPECT_FALSE(spawner->CheckFreeSpace());
    prop->SetHealth(0.f);
    ASSERT_TRUE(BeamUntilHovering(prop));
    EXPECT_TRUE(spawner->CheckFreeSpace());
    // While the beam holds it, the spot refills after the delay.
    for (int i = 0; i < 64 * 3 && Props() < 2; ++i) Beam(prop, 1);
    EXPECT_EQ(Props(), 2);
}

// A template that spawns itself fills the spawner with spawners that spawn: growth that
// doubles every few frames, until what hangs below the outermost spawner reaches the bound.
TEST_F(PropSpawnTest, ATemplateThatSpawnsItselfStopsAtTheBound) {
    assets.Write("templates/Seed.json", R"({"name": "Seed", "components": [
        {"type": "PropSpawn", "propPrb": "Seed", "spawnHeight": 0, "checkRadius": 0.1, "spawnDelay": 0}],
        "children": [{"name": "Marker"}]})");
    spawner->propPrb.name = "Seed";
    spawner->spawnDelay = 0.f;
    std::function<size_t(const SceneObject&)> below = [&](const SceneObject& o) {
        size_t n = 0;
        for (const SceneObject* c : o.children()) n += 1 + below(*c);
        return n;
    };
    size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        most = std::max(most, below(spawner->gameObject()));
    }
    // One spawn may follow a count just under the bound: a copy and its marker.
    EXPECT_GE(most, PropSpawn::kMaxObjectsBelow);
    EXPECT_LE(most, PropSpawn::kMaxObjectsBelow + 2);
    const std::string told = "PropSpawn: Island_1/Spawner has 512 objects below it and makes no more (does \"Seed\" spawn itself?)";
    EXPECT_EQ(Log::Count(told), 1);
}

// Past its delay, a spawner still waits while its prop would appear inside another prop
// (a held one too) or inside the runner, and makes it once the place is clear.
TEST_F(PropSpawnTest, APropWaitsUntilItsPlaceIsClearOfPropsAndTheRunner) {
    SceneObject* runner = Find("/Player");
    ASSERT_NE(runner, nullptr);
    const Vector3 place = spawner->Position() + Vector3(0.f, spawner->spawnHeight, 0.f);
    struct Case {
        const char* what;
        std::function<void(bool)> block;  // true: in the way
    };
    const Case cases[] = {
        {"a held prop",
         [&](bool on) {
             blocker->SetLayer(LayerMask::NameToLayer("HoverProp"));
             blocker->transform().SetPosition(on ? place + Vector3(0.f, 0.4f, 0.f) : Vector3(-30.f, 0.f, -30.f));
         }},
        {"the runner", [&](bool on) { runner->transform().SetPosition(on ? place + Vector3(0.5f, -0.5f, 0.f) : Vector3(0.f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SceneObject* made : std::vector<SceneObject*>(spawner->gameObject().children())) SceneObject::DestroyImmediate(made);
        c.block(true);
        Frames(64 * 4);
        EXPECT_EQ(Props(), 0);
        EXPECT_FALSE(spawner->CanPlace());
        c.block(false);
        Frames(2);
        EXPECT_EQ(Props(), 1);
    }
}

} // namespace prop_spawn_test
