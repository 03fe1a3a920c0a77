/*
 * Checks how player settings pass between PlayerPrefs and the cached values of a GameData
 * component. SetUp builds a new world for each test and adds one component to it. The tests then
 * change the store directly, behind the component's back, so that a cached answer can be told from
 * a stored one. Where empty caches are needed, a test adds another GameData, because the first may
 * already hold values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/GameData.h"

using namespace engine;
using game::GameData;

namespace game_data_test {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        data = SceneObject::Create("Data")->AddComponent<GameData>();
    }
    PlayerPrefs& Prefs() { return *PlayerPrefs::Current(); }
    std::unique_ptr<World> world;
    GameData* data = nullptr;
};

TEST_F(GameDataTest, FreshStoreGivesTheDefaults) {
    EXPECT_EQ(GameData::Instance, data);
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->DataLevel(), 1);
    EXPECT_EQ(data->Coins(), 0);
    EXPECT_EQ(data->Nick(), "Player");
    EXPECT_EQ(data->Color(), 0);
    EXPECT_FALSE(data->Crown());
    EXPECT_EQ(data->Speed(), 1);
    EXPECT_EQ(data->Jump(), 1);
    EXPECT_EQ(data->Shoot(), 1);
    EXPECT_TRUE(data->Sounds());
    EXPECT_TRUE(data->Haptic());
    // Reading writes nothing.
    EXPECT_FALSE(Prefs().HasKey("level"));
    EXPECT_FALSE(Prefs().HasKey("sounds"));
}

TEST_F(GameDataTest, StoredBooleansAreTrueOnlyForExactlyOne) {
    struct Case {
        int stored;
        bool read;
    };
    // A stored 2 or -1 reads as false, so the rule is equality with 1 and not a test for non-zero.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        Prefs().SetInt("sounds", c.stored);
        Prefs().SetInt("crown", c.stored);
        // A new component for each case, because a boolean read once would be answered from its
        // cache and hide the next stored value.
        auto* fresh = SceneObject::Create("Fresh")->AddComponent<GameData>();
        EXPECT_EQ(fresh->Sounds(), c.read);
        EXPECT_EQ(fresh->Crown(), c.read);
    }
    data->SetHaptic(false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs().GetInt("haptic", -1), 0);
}

TEST_F(GameDataTest, ValuesAreCachedAfterTheFirstRead) {
    Prefs().SetInt("speed", 4);
    EXPECT_EQ(data->Speed(), 4);
    Prefs().SetInt("speed", 9);  // changed behind the cache: not seen again
    EXPECT_EQ(data->Speed(), 4);
    data->SetSpeed(6);
    EXPECT_EQ(data->Speed(), 6);
    EXPECT_EQ(Prefs().GetInt("speed"), 6);
}

TEST_F(GameDataTest, OnlyTheLevelWritesAValueEqualToTheCachedOne) {
    EXPECT_EQ(data->DataLevel(), 1);
    EXPECT_EQ(data->Coins(), 0);
    // The reads above filled the caches with 1 and 0. The 9s go in behind them, so a 9 that
    // survives a setter proves that the setter did not write.
    Prefs().SetInt("level", 9);
    Prefs().SetInt("coins", 9);
    data->SetDataLevel(1);  // equal to the cache: still written
    data->SetCoins(0);      // equal to the cache: not written
    EXPECT_EQ(Prefs().GetInt("level"), 1);
    EXPECT_EQ(Prefs().GetInt("coins"), 9);
}

TEST_F(GameDataTest, LevelKeepsItsNumberUntilRefreshed) {
    EXPECT_EQ(data->Level(), 1);
    data->SetDataLevel(data->DataLevel() + 1);
    EXPECT_EQ(Prefs().GetInt("level"), 2);
    // Level() holds on to the 1 it gave before, although the store has 2. UpdateLevelValue makes
    // it take up the new number, while SetLevel below changes both at once.
    EXPECT_EQ(data->Level(), 1);
    data->UpdateLevelValue();
    EXPECT_EQ(data->Level(), 2);
    data->SetLevel(7);
    EXPECT_EQ(data->Level(), 7);
    EXPECT_EQ(data->DataLevel(), 7);
    EXPECT_EQ(Prefs().GetInt("level"), 7);
}

TEST_F(GameDataTest, AdvancingTheLevelStopsAtTheLargestNumber) {
    // 2147483647 is the largest int32_t, so adding one to it would overflow; the level stays there
    // instead. The pair before it shows that the largest number itself can be reached.
    const std::pair<int32_t, int32_t> cases[] = {
        {1, 2}, {41, 42}, {2147483646, 2147483647}, {2147483647, 2147483647},
    };
    for (const auto& [stored, next] : cases) {
        SCOPED_TRACE(stored);
        Prefs().SetInt("level", stored);
        auto* fresh = SceneObject::Create("Fresh")->AddComponent<GameData>();  // empty caches: reads the store
        fresh->AdvanceDataLevel();
        EXPECT_EQ(fresh->DataLevel(), next);
        EXPECT_EQ(Prefs().GetInt("level"), next);
    }
}

// Before any read the nick is written without a look at the store; once cached, a
// setting equal to the cache writes nothing. (The same text written again changes
// nothing in the store, on disk or not.)
TEST_F(GameDataTest, SettingTheNickBeforeAnyReadWritesItAndAnEqualOneLaterDoesNot) {
    PlayerPrefs& store = *PlayerPrefs::Current();
    store.SetString("nick", "Bo");
    auto* fresh = SceneObject::Create("Fresh")->AddComponent<GameData>();
    fresh->SetNick("Ann");
    EXPECT_EQ(store.GetString("nick"), "Ann");
    store.SetString("nick", "Bo");  // behind the cache's back
    fresh->SetNick("Ann");          // cached and equal
    EXPECT_EQ(store.GetString("nick"), "Bo");
    EXPECT_EQ(fresh->Nick(), "Ann");
}

TEST_F(GameDataTest, DestroyedStoreLeavesNoInstanceBehind) {
    // data dangles after this call, so only the static Instance may be looked at.
    world->DestroyImmediate(&data->gameObject());
    EXPECT_EQ(GameData::Instance, nullptr);
}

} // namespace game_data_test
