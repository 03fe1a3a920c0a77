#pragma once
// The test level (tests/scenes/TestIsland.json) played as level 1: a throw-away assets
// folder holds the real templates and sounds, a start scene of services and the test
// level as "Level_1", so the whole level loop runs, reloads included.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AssetsCopy.h"
#include "TestWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/world/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/ArcherManager.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/core/GameParameters.h"
#include "game/core/ValuesParameters.h"
#include "game/islands/IslandManager.h"
#include "game/islands/MainFortress.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

namespace island_test_level {

// The services of a start scene: the loop, level 1 for ever, parameters, the fade and
// the sound cues.
inline const char* kStartScene = R"({"objects": [
    {"name": "Sounds", "components": [
        {"type": "AudioSource"},
        {"type": "GameSounds", "passedSFX": {"audio": "passed", "volume": 1}, "perfectSFX": {"audio": "perfect", "volume": 1},
         "failedSFX": {"audio": "failed", "volume": 1}},
        {"type": "SoundsManager"}]},
    {"name": "SceneSingletons", "components": [
        {"type": "SceneSingletons"}, {"type": "GameManager"}, {"type": "GameInteractions"},
        {"type": "LevelManager", "cycle": {"start": 1, "end": 1}}, {"type": "GameData"},
        {"type": "GameParameters", "valuesParams": "SceneSingletons/Values", "hoverParams": "SceneSingletons/Hover"}],
     "children": [
        {"name": "Values", "components": [{"type": "ValuesParameters", "fortressSteadiness": 0.6, "fragExitForce": 8}]},
        {"name": "Hover", "components": [{"type": "HoverParameters",
            "hoverMinScale": 0.6, "colorMinAlpha": 0.35, "outlineColor": "#FFF4C2FF", "outlineMaxAlpha": 1.0,
            "outlineMaxWidth": 0.04, "hoverDistance": {"start": 6, "end": 9}, "hoverHeight": {"start": 1.5, "end": 3.0},
            "hoverSpan": 4, "pushProlong": 1.5, "pushExtra": 12, "threshold": 0.5, "fadeThreshold": 0.8,
            "destroyTime": {"start": 4, "end": 6}, "destroySpeed": 0.5,
            "propParams": {"damageSpeed": 0, "chargeSpeed": 2.5, "drainSpeed": 1.5, "flySpeed": 9, "pushForce": 30, "totalMass": 2},
            "fragParams": {"damageSpeed": 0, "chargeSpeed": 2.0, "drainSpeed": 1.5, "flySpeed": 8, "pushForce": 40, "totalMass": 3},
            "enemyParams": {"damageSpeed": 1.2, "chargeSpeed": 1.5, "drainSpeed": 1.0, "flySpeed": 7, "pushForce": 35, "totalMass": 4},
            "arrowParams": {"damageSpeed": 0, "chargeSpeed": 4.0, "drainSpeed": 2.0, "flySpeed": 12, "pushForce": 25, "totalMass": 0.5}}]},
        {"name": "Black", "components": [
            {"type": "UIImage", "color": [0, 0, 0, 1]},
            {"type": "GameBlack", "showDelay": 0.1, "showTime": 0.3, "hideTime": 0.3}]}]}
]})";

class IslandLevel : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path real(SKYBEAM_ASSETS_DIR);
        for (const char* folder : {"templates", "sounds", "shaders"})
            std::filesystem::copy(real / folder, assets.dir() / folder, std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(testing_support::TestScenesDir() / "TestIsland.json", assets.dir() / "scenes" / "Level_1.json");
        assets.Write("scenes/StartScene.json", kStartScene);
        world = testing_support::MakeWorld(assets.dir());
        world->sceneLoaded().Add(engine::HandlerId{this, {}},
                                 [this](const engine::Scene& s, engine::LoadSceneMode) { loads.push_back(s.name); });
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        world->RunFrame();  // the first level is loaded at the end of this frame
        ASSERT_EQ(world->activeScene().name, "Level_1");
        for (const auto& line : engine::Log::Lines())
            ASSERT_NE(line.level, engine::LogLevel::Error) << line.text;
        Bind();
    }

    // Takes hold of the island and its enemies as the level laid them out.
    void Bind() {
        island = Find<game::IslandManager>("Islands/Island_1");
        ASSERT_TRUE(island);
        archer1 = Find<game::ArcherManager>("Islands/Island_1/Archer_1");
        archer2 = Find<game::ArcherManager>("Islands/Island_1/Archer_2");
        pikeman1 = Find<game::PikemanManager>("Islands/Island_1/Pikeman_1");
        pikeman4 = Find<game::PikemanManager>("Islands/Island_1/Pikeman_4");
        ASSERT_TRUE(archer1 && archer2 && pikeman1 && pikeman4);
        fortress = island->Fortress;
        ASSERT_TRUE(fortress);
    }

    template <class T>
    T* Find(const std::string& path) const {
        engine::SceneObject* o = world->FindByPath("/" + path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Frames run until `done` holds; the number of frames, or -1 after `limit`.
    int RunUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 1; i <= limit; ++i) {
            world->RunFrame();
            if (done()) return i;
        }
        return -1;
    }
    void RunSeconds(float seconds) { world->RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // The character runs from the start to the next stop and the wave there is played.
    void ReachWave(int index) {
        ASSERT_GT(RunUntil([&] { return island->OnPlaying && island->CurrentWave == index; }), 0)
            << "wave " << index << " never came into play";
    }
    void KnockDown(game::EnemyManager* e) { e->ZeroHealth(); }

    game::PlayerManager* Player() const { return game::Fast::player(); }
    game::GameManager* Game() const { return game::GameManager::Instance; }
    game::ValuesParameters* Values() const { return game::Fast::gameParams()->Values(); }

    // How often the sound cue has played so far.
    int Cue(const std::string& clip) const {
        int n = 0;
        for (const auto& p : dynamic_cast<engine::NullAudioBackend*>(engine::AudioBackend::Current())->Plays())
            n += p.clip == clip ? 1 : 0;
        return n;
    }

    // A heavy ball on `layer` thrown from `from` at `to`, without gravity.
    engine::Rigidbody* Throw(const engine::Vector3& from, const engine::Vector3& to, float speed,
                             const std::string& layer = "Prop") {
        engine::SceneObject* ball = engine::SceneObject::Create("Thrown");
        ball->SetLayer(engine::LayerMask::NameToLayer(layer));
        ball->transform().SetPosition(from);
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        engine::Rigidbody* rb = ball->AddComponent<engine::Rigidbody>();
        rb->SetMass(5.f);
        rb->SetUseGravity(false);
        rb->SetContinuous(true);
        rb->SetVelocity(engine::SafeNormalize(to - from) * speed);
        return rb;
    }

    testing_support::TempAssets assets;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> loads;
    // Handles: the level's objects may be gone by the end of a test.
    engine::Ref<game::IslandManager> island;
    engine::Ref<game::MainFortress> fortress;
    engine::Ref<game::ArcherManager> archer1;
    engine::Ref<game::ArcherManager> archer2;
    engine::Ref<game::PikemanManager> pikeman1;
    engine::Ref<game::PikemanManager> pikeman4;
};

} // namespace island_test_level
