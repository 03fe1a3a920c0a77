#include <algorithm>

#include "IslandTestLevel.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FracturedObject.h"
#include "game/hover/FortressFragment.h"
#include "game/islands/IslandsGroups.h"

using namespace engine;
using game::EnemyManager;
using game::IslandManager;

namespace island_test {

using IslandTest = island_test_level::IslandLevel;

std::vector<EnemyManager*> Wave(const IslandManager& island, int i) {
    std::vector<EnemyManager*> out;
    for (const auto& e : island.EnemiesWaves[static_cast<size_t>(i)]) out.push_back(e.get());
    return out;
}

TEST_F(IslandTest, WavesFormFromTheWaveNumbersUpToTheFirstGap) {
    // Wave numbers 1, 1, 2 and 4: two waves (two enemies, then one); the 4 never plays.
    ReachWave(0);
    ASSERT_EQ(island->MaxWaves(), 2);
    EXPECT_EQ(Wave(*island, 0), (std::vector<EnemyManager*>{archer1.get(), pikeman1.get()}));
    EXPECT_EQ(Wave(*island, 1), (std::vector<EnemyManager*>{archer2.get()}));
    EXPECT_TRUE(archer1->IsActivated && pikeman1->IsActivated);
    EXPECT_FALSE(archer2->IsActivated);
    EXPECT_FALSE(pikeman4->IsActivated);
    EXPECT_EQ(fortress->gameObject().layer(), LayerMask::NameToLayer("Inactive"));
}

TEST_F(IslandTest, AWaveClearedUnderTheBeamPassesTheFrameAfterTheBeamIsHidden) {
    ReachWave(0);
    ASSERT_GT(RunUntil([&] { return Player()->Hand()->IsActive; }), 0);
    testing_support::Script(*world).Press({200.f, 300.f});
    world->RunFrame();
    ASSERT_TRUE(Player()->Hand()->onBeam());
    KnockDown(archer1.get());
    KnockDown(pikeman1.get());
    RunSeconds(1.f);
    EXPECT_TRUE(island->OnPlaying);
    EXPECT_EQ(island->CurrentWave, 0);
    EXPECT_EQ(Cue("perfect"), 0);

    testing_support::Script(*world).Release({200.f, 300.f});
    world->RunFrame();
    ASSERT_FALSE(Player()->Hand()->onBeam());
    EXPECT_FALSE(island->OnPlaying);
    EXPECT_EQ(island->CurrentWave, 1);
    EXPECT_EQ(Cue("perfect"), 1);

    // The character runs on to the next stop, where the last wave makes the fortress
    // breakable.
    ReachWave(1);
    EXPECT_TRUE(archer2->IsActivated);
    EXPECT_FALSE(pikeman4->IsActivated);
    EXPECT_EQ(fortress->gameObject().layer(), LayerMask::NameToLayer("Fortress"));
}

TEST_F(IslandTest, TheLastWaveEndsOnlyOnceTheFortressIsDownToSteadiness) {
    // The fallen archers are laid on the ground, well off the wall: only the chunks
    // taken away here may count.
    ReachWave(0);
    KnockDown(archer1.get());
    KnockDown(pikeman1.get());
    archer1->SetPosition({-3.f, 0.5f, 8.f});
    ReachWave(1);
    KnockDown(archer2.get());
    archer2->SetPosition({3.f, 0.5f, 8.f});

    // Ten chunks to go: at 96 of 105 left the island holds, at 95 it passes.
    const int total = fortress->TotalChunks;
    ASSERT_EQ(total, 105);
    Values()->fortressSteadiness = static_cast<float>(total - 10) / static_cast<float>(total);
    // Chunks with nothing on them, let go without a push, so each comes off alone.
    Values()->fragExitForce = 0.f;
    std::vector<FractureChunk*> tower;
    for (FractureChunk* c : fortress->ConnectedChunks()) {
        const std::string& name = c->gameObject().name();
        if (name.starts_with("Merlon") || (name.starts_with("TowerL_") && name.find("_4_") != std::string::npos) ||
            name == "TowerR_0_4_0")
            tower.push_back(c);
    }
    ASSERT_EQ(tower.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        world->RunFrame();
        EXPECT_TRUE(island->OnPlaying) << i << " chunks gone";
        ASSERT_TRUE(tower[static_cast<size_t>(i)]->source()->Detach(tower[static_cast<size_t>(i)], false))
            << tower[static_cast<size_t>(i)]->gameObject().name() << " " << fortress->ConnectedChunks().size();
    }
    EXPECT_FLOAT_EQ(fortress->Integrity(), Values()->fortressSteadiness);
    world->RunFrame();
    EXPECT_FALSE(island->OnPlaying);
    EXPECT_EQ(Cue("passed"), 1);

    // Demolished: nothing stays attached, and every piece flies away from the fortress.
    EXPECT_TRUE(fortress->ConnectedChunks().empty());
    world->RunFrame();
    const Vector3 centre = fortress->Position();
    int outward = 0, fragments = 0;
    for (const auto& f : fortress->Fragments) {
        if (!f) continue;
        ++fragments;
        Vector3 away = f->Position() - centre;
        away.y = 0.f;
        if (glm::dot(f->rigbody()->velocity(), away) > 0.f) ++outward;
    }
    EXPECT_EQ(fragments, total);
    EXPECT_GT(outward, total * 9 / 10);

    // One real second later every item shrinks away, the never-played pikeman too; the
    // level finishes two real seconds after its last island.
    RunSeconds(1.1f);
    EXPECT_TRUE(pikeman4->onRemove());
    EXPECT_FALSE(pikeman4->IsActivated);
    EXPECT_FALSE(Game()->IsFinished());
    RunSeconds(1.f);
    EXPECT_TRUE(Game()->IsFinished());
    EXPECT_TRUE(island->Fragments.empty());
    EXPECT_TRUE(island->Archers.empty());
    EXPECT_TRUE(island->Pikemans.empty());
}

TEST_F(IslandTest, WipingOutTwiceDoesNotRestartTheShrink) {
    ReachWave(0);
    pikeman4->WipeOut();
    RunSeconds(0.2f);
    const float scale = pikeman4->ScaleX();
    EXPECT_LT(scale, 0.5f);
    pikeman4->WipeOut();
    world->RunFrame();
    EXPECT_LT(pikeman4->ScaleX(), scale);
    pikeman4->Activate();  // an enemy being removed is not activated
    EXPECT_FALSE(pikeman4->IsActivated);
    RunSeconds(0.2f);
    EXPECT_FALSE(pikeman4);
}

TEST(IslandNumberTest, TheNumberIsTheSecondPieceOfTheName) {
    struct Case {
        const char* name;
        bool ok;
        int number;
    };
    for (const Case& c : {Case{"Island_3", true, 3}, Case{"Island_12_b", true, 12}, Case{"x_-2", true, -2},
                          Case{"Island", false, 0}, Case{"Island_", false, 0}, Case{"Island_3b", false, 0},
                          Case{"Island_ 3", false, 0}}) {
        int n = 0;
        EXPECT_EQ(IslandManager::ParseNumber(c.name, n), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(n, c.number) << c.name;
        }
    }
}

TEST(IslandsGroupsTest, IslandsAreListedByNumberAndEqualNumbersAllCount) {
    auto world = testing_support::MakeWorld();
    SceneObject* services = SceneObject::Create("Services");
    game::GameManager* manager = services->AddComponent<game::GameManager>();
    SceneObject* group = SceneObject::Create("Islands");
    group->AddComponent<game::IslandsGroups>();
    EXPECT_EQ(game::Fast::groups(), game::IslandsGroups::Instance);
    for (const char* name : {"Island_3", "Island_1", "Island_2", "Island_2"})
        SceneObject::Create(name, group)->AddComponent<IslandManager>();
    SceneObject::Create("Island_9")->AddComponent<IslandManager>();  // not in the group

    game::GameManager::LevelLoaded.Invoke();
    std::vector<int> numbers;
    for (const auto& i : manager->Islands) numbers.push_back(i->Number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(manager->Islands[0]->gameObject().tag(), "Island");

    // A destroyed island leaves the list.
    SceneObject::DestroyImmediate(&manager->Islands[1]->gameObject());
    EXPECT_EQ(manager->Islands.size(), 3u);
}

} // namespace island_test
