#pragma once
// The stage shared by the hover and prop tests: the scene below, with the game's own
// templates, loaded in a fresh world and run at 64 frames a second with one physics step
// per frame (both exact in binary, so game times and rates add up without rounding). The
// scene lives here rather than in assets/scenes: its island is a stand-in that the level
// checker would rightly reject.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Time.h"
#include "engine/world/World.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "game/hover/HoverObject.h"
#include "game/islands/IslandManager.h"
#include "game/islands/PropManager.h"

namespace hover_stage {

constexpr float kDt = 1.f / 64.f;

// The services hover objects read, a player at the origin facing +z, and one island with
// ground, three props and a spawner.
inline const char* kScene = R"JSON({
  "comment": "A small headless stage for the hover objects and props: the services they read, a player at the origin facing +z, one island with ground, three props and a spawner.",
  "objects": [
    {
      "name": "SceneSingletons",
      "components": [
        { "type": "GameManager" },
        { "type": "GameParameters", "valuesParams": "SceneSingletons/Values", "hoverParams": "SceneSingletons/Hover" }
      ],
      "children": [
        { "name": "Values", "components": [ { "type": "ValuesParameters", "fortressSteadiness": 0.5, "fragExitForce": 8 } ] },
        {
          "name": "Hover",
          "components": [
            {
              "type": "HoverParameters",
              "hoverMinScale": 0.5,
              "colorMinAlpha": 0.25,
              "outlineColor": [1, 0.9, 0.5, 1],
              "outlineMaxAlpha": 0.8,
              "outlineMaxWidth": 0.05,
              "hoverDistance": { "start": 6, "end": 10 },
              "hoverHeight": { "start": 2, "end": 4 },
              "hoverSpan": 3,
              "pushProlong": 1.0,
              "pushExtra": 0.25,
              "threshold": 0.5,
              "fadeThreshold": 0.8,
              "destroyTime": { "start": 2, "end": 3 },
              "destroySpeed": 0.5,
              "propParams": { "damageSpeed": 4, "chargeSpeed": 2, "drainSpeed": 1, "flySpeed": 10, "pushForce": 30, "totalMass": 2 },
              "fragParams": { "damageSpeed": 4, "chargeSpeed": 2, "drainSpeed": 1, "flySpeed": 10, "pushForce": 30, "totalMass": 3 },
              "enemyParams": { "damageSpeed": 1, "chargeSpeed": 1.5, "drainSpeed": 1, "flySpeed": 7, "pushForce": 35, "totalMass": 4 },
              "arrowParams": { "damageSpeed": 4, "chargeSpeed": 4, "drainSpeed": 2, "flySpeed": 12, "pushForce": 25, "totalMass": 0.5 }
            }
          ]
        }
      ]
    },
    { "name": "Player", "layer": "Player", "components": [ { "type": "PlayerManager" } ] },
    {
      "name": "Island_1",
      "tag": "Island",
      "components": [ { "type": "IslandManager" } ],
      "children": [
        { "name": "Ground", "layer": "Ground", "position": [0, -0.5, 10], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
        { "template": "Crate", "name": "Crate", "position": [-4, 0.5, 12] },
        { "template": "Barrel", "name": "Barrel", "position": [0, 0.5, 14] },
        { "template": "Rock", "name": "Rock", "position": [4, 0.45, 12] },
        { "template": "PropSpawner", "name": "Spawner", "position": [8, 0, 16] }
      ]
    }
  ]
})JSON";

// A hover kind of the tests' own: dormant until made available, then vanishing when
// idle, like arrows and fragments.
class Shard : public game::HoverObject {
public:
    void ConnectToIsland() override { ++connects; }
    void RemoveFromIsland() override {}
    bool availableOnStart() const override { return false; }
    bool vanishOnAvailable() const override { return true; }
    const game::CustomHover& customPs() const override { return allParams().fragParams; }
    std::string hoverLayer() const override { return "HoverFragment"; }
    std::string activeLayer() const override { return "Fragment"; }
    int connects = 0;
};

class HoverStage : public ::testing::Test {
protected:
    void SetUp() override {
        world.reset();  // a test may set the stage up afresh; one world at a time
        namespace fs = std::filesystem;
        const fs::path real(SKYBEAM_ASSETS_DIR);
        for (const char* dir : {"templates", "sounds"})
            fs::copy(real / dir, assets.dir() / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        assets.Write("scenes/TestHover.json", kScene);
        world = testing_support::MakeWorld(assets.dir());
        engine::Time::SetFixedDeltaTime(kDt);
        std::vector<engine::LoadError> faults;
        // Data faults only: the island here is a stand-in, not a playable one.
        ASSERT_TRUE(world->LoadSceneNow("TestHover", &faults));
        for (const auto& f : faults) ADD_FAILURE() << f.ToString();
        gm = game::GameManager::Instance;
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(game::Fast::gameParams(), nullptr);
        params = game::Fast::gameParams()->Hover();
        ASSERT_NE(params, nullptr);
        island = Find("/Island_1")->GetComponent<game::IslandManager>();
        ASSERT_NE(island, nullptr);
        // The load started the level loop, which, with no islands listed, would finish the
        // level 2 s from now: drop that and hold the game until the props have grown in.
        world->tweens().KillAll();
        gm->SetState(game::GameState::Inactive);
        Frames(20);
        gm->SetState(game::GameState::Playing);
    }

    engine::SceneObject* Find(const std::string& path) const { return world->FindByPath(path); }
    game::PropManager* Prop(const std::string& name) const {
        engine::SceneObject* o = Find("/Island_1/" + name);
        return o ? o->GetComponent<game::PropManager>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(kDt);
    }
    // Frames in which the sweep found `h`, as the beam marks it during the updates.
    void Beam(game::HoverObject* h, int n) {
        for (int i = 0; i < n; ++i) {
            h->ApplyHoverBeam();
            world->RunFrame(kDt);
        }
    }
    // Beams `h` until it hovers; false if it never does within `limit` frames.
    bool BeamUntilHovering(game::HoverObject* h, int limit = 400) {
        for (int i = 0; i < limit && !h->IsHovering(); ++i) Beam(h, 1);
        return h->IsHovering();
    }
    bool Listed(const game::HoverObject* h) const {
        for (const auto& r : gm->Hovers)
            if (r.get() == h) return true;
        return false;
    }
    // A body with a unit box on `parent`, ready to take a hover component.
    engine::SceneObject* MakeBody(const std::string& name, const engine::Vector3& position,
                                  engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = world->CreateObject(name, parent ? parent : Find("/Island_1"));
        o->transform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        return o;
    }

    testing_support::TempAssets assets;
    std::unique_ptr<engine::World> world;
    game::GameManager* gm = nullptr;
    game::HoverParameters* params = nullptr;
    game::IslandManager* island = nullptr;
};

} // namespace hover_stage
