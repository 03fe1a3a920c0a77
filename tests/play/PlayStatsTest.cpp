#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>

#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "app/PlayStats.h"
#include "engine/core/StateHash.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/IslandTestLevel.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/ArrowSpawn.h"
#include "game/enemies/EnemyManager.h"
#include "toolkit/ext/GameObjectExt.h"

using namespace engine;
using Json = nlohmann::json;

namespace play_stats_test {

std::vector<Json> Lines(const std::string& text) {
    std::vector<Json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

int EnemiesIn(const World& world) {
    int n = 0;
    for (const SceneObject* o : world.AllObjects()) n += o->GetComponent<game::EnemyManager>() ? 1 : 0;
    return n;
}

int Sum(const Json& counts) {
    int n = 0;
    for (const auto& [key, value] : counts.items()) n += value.get<int>();
    return n;
}

// Plays from the start scene with `stats` watching after every frame, until `levels`
// levels have ended; the number of enemies in each level as it starts.
std::vector<int> Play(World& world, app::PlayStats& stats, int levels, int maxFrames) {
    std::vector<int> enemies;
    bool counted = false;
    for (int f = 0; f < maxFrames && stats.EndedCount() < levels; ++f) {
        world.RunFrame();
        stats.Sample();
        if (game::Fast::GamePlaying() && !counted) enemies.push_back(EnemiesIn(world));
        counted = game::Fast::GamePlaying();
    }
    return enemies;
}

// The built-in player clears level 1: one line, every field there and telling.
TEST(PlayStatsTest, AnAutoplayedLevelIsMeasured) {
    auto world = play_stage::GameWorld(1);
    world->SetInputSource(std::make_unique<game::AutoPlayer>());
    std::ostringstream sink;
    app::PlayStats stats(sink);
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    const auto enemies = Play(*world, stats, 1, 60 * 60 * 3);
    ASSERT_EQ(stats.EndedCount(), 1);
    const auto lines = Lines(sink.str());
    ASSERT_EQ(lines.size(), 1u) << sink.str();
    const Json& j = lines[0];
    SCOPED_TRACE(j.dump());

    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["result"], "Complete");
    const double seconds = j["seconds"];
    EXPECT_GT(seconds, 10.0);

    // A finished level has every enemy down, each once.
    for (const char* cause : {"beam", "thrown", "enemyArrow", "other"}) EXPECT_TRUE(j["knockdowns"].contains(cause)) << cause;
    ASSERT_FALSE(enemies.empty());
    EXPECT_EQ(Sum(j["knockdowns"]), enemies[0]);
    EXPECT_GT(j["knockdowns"]["beam"].get<int>() + j["knockdowns"]["thrown"].get<int>(), 0);

    // Lifted things rose above the ground, and no higher than the sky.
    int lifted = 0;
    for (const char* kind : {"archer", "pikeman", "fragment", "prop", "arrow"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(j["lifted"].contains(kind));
        ASSERT_TRUE(j["liftedPeak"].contains(kind));
        const int n = j["lifted"][kind];
        lifted += n;
        if (n == 0) {
            EXPECT_TRUE(j["liftedPeak"][kind].is_null());
        } else {
            EXPECT_GT(j["liftedPeak"][kind].get<double>(), 0.0);
            EXPECT_LT(j["liftedPeak"][kind].get<double>(), 30.0);
        }
    }
    EXPECT_GT(lifted, 0);
    // Archers stand on the fortress, pikemen on the ground.
    EXPECT_GT(j["standingEnemyPeak"].get<double>(), 0.5);
    EXPECT_GE(j["standingEnemyPeak"].get<double>(), j["standingEnemyPeakByKind"]["pikeman"].get<double>());

    const double turn = j["cameraMaxTurn"];
    EXPECT_GT(turn, 0.0);
    EXPECT_LT(turn, 180.0);
    EXPECT_GT(j["cameraMaxTurnAt"].get<double>(), 0.0);
    EXPECT_LE(j["cameraMaxTurnAt"].get<double>(), seconds);

    // Aiming and running take turns within the level.
    const double input = j["inputSeconds"], run = j["runSeconds"];
    EXPECT_GT(input, 0.0);
    EXPECT_GT(run, 0.0);
    EXPECT_LE(input + run, seconds + 0.1);
    world->Shutdown();
}

// Nobody touches the screen: a pikeman fails level 1, nothing was knocked down or
// lifted, yet the hand took input and the character ran.
TEST(PlayStatsTest, AnIdleLevelFailsAndIsMeasured) {
    auto world = play_stage::GameWorld(1);
    std::ostringstream sink;
    app::PlayStats stats(sink);
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    Play(*world, stats, 1, 60 * 60 * 2);
    const auto lines = Lines(sink.str());
    ASSERT_EQ(lines.size(), 1u) << sink.str();
    const Json& j = lines[0];
    SCOPED_TRACE(j.dump());
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["result"], "Fail");
    EXPECT_GT(j["seconds"].get<double>(), 0.0);
    EXPECT_EQ(Sum(j["knockdowns"]), 0);
    EXPECT_EQ(Sum(j["lifted"]), 0);
    for (const auto& [kind, peak] : j["liftedPeak"].items()) EXPECT_TRUE(peak.is_null()) << kind;
    EXPECT_GT(j["inputSeconds"].get<double>(), 0.0);
    EXPECT_GT(j["runSeconds"].get<double>(), 0.0);
    EXPECT_GT(j["standingEnemyPeak"].get<double>(), 0.5);
    world->Shutdown();
}

// Measuring changes nothing: the built-in player's run ends in the same state with
// and without the stats watching.
TEST(PlayStatsTest, WatchingChangesNothingInPlay) {
    constexpr int kFrames = 60 * 50;  // into the second island of level 1, throws and all
    auto run = [](bool watched) {
        auto world = play_stage::GameWorld(1, {}, 3);
        world->SetInputSource(std::make_unique<game::AutoPlayer>());
        std::ostringstream sink;
        std::optional<app::PlayStats> stats;
        if (watched) stats.emplace(sink);
        EXPECT_TRUE(world->LoadSceneNow("StartScene"));
        for (int f = 0; f < kFrames; ++f) {
            world->RunFrame();
            if (stats) stats->Sample();
        }
        const uint64_t hash = HashWorldState(*world);
        world->Shutdown();
        return hash;
    };
    EXPECT_EQ(run(true), run(false));
}

// The load of the next level cuts to another camera: that is no turn. Level 2's rig is
// turned a quarter round, so the cut is a large one.
TEST(PlayStatsTest, TheCutToTheNextLevelIsNoTurn) {
    play_stage::AssetsCopy assets;
    auto level2 = assets.Read("scenes/Level_2.json");
    for (auto& o : level2["objects"])
        if (o["name"] == "CameraRig") o["rotation"] = {0, 90, 0};
    assets.Write("scenes/Level_2.json", level2);

    auto world = play_stage::GameWorld(1, assets.dir());
    world->SetInputSource(std::make_unique<game::AutoPlayer>());
    std::ostringstream sink;
    app::PlayStats stats(sink);
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    std::optional<Quaternion> last;
    float cut = 0.f;
    for (int f = 0; f < 60 * 60 * 5 && stats.EndedCount() < 2; ++f) {
        const std::string scene = world->activeScene().name;
        world->RunFrame();
        stats.Sample();
        const Camera* cam = Camera::main();
        if (!cam) continue;
        const Quaternion q = cam->transform().rotation();
        if (scene == "Level_1" && world->activeScene().name == "Level_2" && last)
            cut = glm::degrees(glm::angle(q * glm::inverse(*last)));
        last = q;
    }
    const auto lines = Lines(sink.str());
    ASSERT_EQ(lines.size(), 2u) << sink.str();
    EXPECT_EQ(lines[1]["level"], 2);
    ASSERT_GT(cut, 45.f);
    EXPECT_LT(lines[1]["cameraMaxTurn"].get<double>(), cut - 1.0) << lines[1].dump();
    world->Shutdown();
}

// Heights are measured from the top of an island's ground box, which the shipped islands
// put at their own height (islands stand at different heights).
TEST(PlayStatsTest, AnIslandsGroundIsTheTopOfItsGroundBox) {
    auto world = play_stage::GameWorld(1);
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    std::set<float> heights;
    for (int level = 1; level <= 24; ++level) {
        ASSERT_TRUE(world->LoadSceneNow("Level_" + std::to_string(level)));
        std::vector<game::IslandManager*> islands;
        for (SceneObject* root : world->RootObjects()) root->GetComponentsInChildren(islands);
        ASSERT_FALSE(islands.empty());
        for (game::IslandManager* island : islands) {
            SCOPED_TRACE("Level_" + std::to_string(level) + " " + island->gameObject().name());
            EXPECT_NEAR(app::PlayStats::GroundOf(*island), island->transform().position().y, 1e-3);
            heights.insert(island->transform().position().y);
        }
    }
    EXPECT_GT(heights.size(), 1u);
    world->Shutdown();
}

// A stats file that cannot be written is told before any play; a good one is added to.
TEST(PlayStatsTest, TheFileIsAppendedAndABadOneIsToldAtOnce) {
    testing_support::TempAssets dir;
    std::string error;
    EXPECT_FALSE(app::PlayStats::OpenFile(dir.dir() / "no" / "such" / "stats.jsonl", &error));
    EXPECT_NE(error.find("no/such/stats.jsonl"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(app::PlayStats::OpenFile(dir.dir(), &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;

    const auto file = dir.dir() / "stats.jsonl";
    std::ofstream(file) << "{\"level\":0}\n";
    {
        auto out = app::PlayStats::OpenFile(file, &error);
        ASSERT_TRUE(out) << error;
        auto world = play_stage::GameWorld(1);
        app::PlayStats stats(*out);
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        Play(*world, stats, 1, 60 * 60 * 2);  // the idle failure
        world->Shutdown();
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto lines = Lines(text.str());
    ASSERT_EQ(lines.size(), 2u) << text.str();
    EXPECT_EQ(lines[0]["level"], 0);
    EXPECT_EQ(lines[1]["result"], "Fail");
}

// Why an enemy went down, on the shipped enemy and arrow templates: the beam, a thing
// the beam flung, an arrow that an archer shot, or anything else.
class KnockDownCauseTest : public island_test_level::IslandLevel {
protected:
    void SetUp() override {
        IslandLevel::SetUp();
        for (game::EnemyManager* e : std::initializer_list<game::EnemyManager*>{archer1.get(), archer2.get(), pikeman1.get(), pikeman4.get()})
            e->Activate();
        game::EnemyManager::KnockedDown.Add(HandlerId{this, {}}, [this](game::EnemyManager& e, game::EnemyManager::DownCause c,
                                                                         Collider* by) {
            downs.push_back({&e, app::PlayStats::CauseOf(c, by)});
        });
    }
    // An arrow of archer 2, shot as the archer shoots it, flying on its shot layer.
    game::ArrowManager* ShotArrow() {
        auto* spawn = toolkit::GameObjectExt::FindFirstInHierarchy<game::ArrowSpawn>(&archer2->gameObject());
        EXPECT_TRUE(spawn);
        if (!spawn) return nullptr;
        spawn->SpawnArrow();
        game::ArrowManager* arrow = spawn->Arrow.get();
        EXPECT_TRUE(arrow);
        if (!arrow) return nullptr;
        spawn->ReleaseArrow();
        arrow->ChangeLayer();
        return arrow;
    }
    static Collider* ColliderOf(Component* c) { return c->gameObject().GetComponentInChildren<Collider>(); }

    std::vector<std::pair<game::EnemyManager*, app::PlayStats::Cause>> downs;
};

TEST_F(KnockDownCauseTest, EachCauseIsToldOnce) {
    // The beam drains the last of the health.
    pikeman1->SetHealth(0.001f);
    pikeman1->ApplyHoverBeam();
    world->RunFrame();
    ASSERT_TRUE(pikeman1->IsFailed);

    // An arrow that the archer shot strikes archer 1: bow arrows spare enemies, but were
    // one to fell an enemy it would be told as an enemy arrow.
    game::ArrowManager* shot = ShotArrow();
    ASSERT_TRUE(shot);
    archer1->CollidedWith(*ColliderOf(shot));
    EXPECT_FALSE(archer1->IsFailed);
    EXPECT_EQ(app::PlayStats::CauseOf(game::EnemyManager::DownCause::Strike, ColliderOf(shot)),
              app::PlayStats::Cause::kEnemyArrow);

    // The same kind of arrow, caught and flung by the beam, strikes pikeman 4.
    game::ArrowManager* flung = ShotArrow();
    ASSERT_TRUE(flung);
    flung->HoverObject::MakePush(pikeman4->Position());
    pikeman4->CollidedWith(*ColliderOf(flung));

    // A ball that nobody threw strikes archer 2, twice: it goes down once.
    Rigidbody* ball = Throw(archer2->Position() + Vector3(0.f, 1.f, -3.f), archer2->Position(), 5.f);
    archer2->CollidedWith(*ball->GetComponent<Collider>());
    archer2->CollidedWith(*ColliderOf(flung));

    using C = app::PlayStats::Cause;
    const std::vector<std::pair<game::EnemyManager*, C>> expected = {
        {pikeman1.get(), C::kBeam}, {pikeman4.get(), C::kThrown}, {archer2.get(), C::kOther}};
    EXPECT_EQ(downs, expected);
}

// An archer whose chunk of wall broke away falls without being struck.
TEST_F(KnockDownCauseTest, AFallWithoutAStrikeIsOther) {
    archer1->MakeFail();
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].second, app::PlayStats::kOther);
}

} // namespace play_stats_test
