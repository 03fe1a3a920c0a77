/*
 * Checks what GameMaster does while it is being added to an object: it wipes old stored data,
 * applies the global settings and makes its object persistent, while a second master changes
 * nothing. The stored version and the settings must be in place before AddComponent, because the
 * work is done inside that call and the results are checked without running a frame. The last test
 * holds the sound service to the same rule for duplicates.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameMaster.h"
#include "game/services/GameSounds.h"
#include "game/services/SoundsManager.h"

using namespace engine;
using game::GameMaster;

namespace game_master_test {

class GameMasterTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing_support::MakeWorld(); }
    PlayerPrefs& Prefs() { return *PlayerPrefs::Current(); }
    std::unique_ptr<World> world;
};

TEST_F(GameMasterTest, StoredDataOfVersionOneOrLessIsWiped) {
    struct Case {
        std::optional<int> version;
        bool kept;
    };
    for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, false}, Case{2, true}, Case{7, true}}) {
        // The trace shows -1 for the case with no stored version.
        SCOPED_TRACE(c.version.value_or(-1));
        // The old world has to go first: the assignment alone would build the new world while the
        // old one still exists.
        world.reset();
        world = testing_support::MakeWorld();
        if (c.version) Prefs().SetInt("Version", *c.version);
        Prefs().SetInt("level", 5);
        Prefs().SetString("nick", "Ann");
        SceneObject::Create("Master")->AddComponent<GameMaster>();
        // A wipe leaves version 2 behind, so a stored 1 becomes 2 and the other keys are gone. A
        // stored 7 is kept as it is and not lowered.
        EXPECT_EQ(Prefs().GetInt("Version"), c.kept ? *c.version : 2);
        EXPECT_EQ(Prefs().HasKey("level"), c.kept);
        EXPECT_EQ(Prefs().HasKey("nick"), c.kept);
    }
}

// On disk, a wipe keeps the old file beside the new one and says where; a version
// written as 2.0 or "2" is version 2 and keeps everything.
TEST_F(GameMasterTest, AWipeOnDiskKeepsTheOldFileBesideTheNewOneAndSaysSo) {
    struct Case {
        const char* file;
        bool wiped;
    };
    for (const Case c : {Case{R"({"Version": 1, "level": 7, "nick": "Ann"})", true}, Case{R"({"level": 7})", true},
                         Case{R"({"Version": 2.0, "level": 7})", false}, Case{R"({"Version": "2", "level": 7})", false}}) {
        SCOPED_TRACE(c.file);
        world.reset();
        const testing_support::TempDir data("skybeam-master");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the world is made.
        std::ofstream(data.dir() / "prefs.json") << c.file;
        WorldOptions o;
        o.echoLog = false;
        o.dataDir = data.dir();
        // Without this, a message from an earlier case could still be among the lines searched
        // below.
        Log::Clear();
        world = std::make_unique<World>(o);
        SceneObject::Create("Master")->AddComponent<GameMaster>();
        // Only a wiped store lacks the key, so the fallback 1 and the stored 7 tell the two
        // outcomes apart.
        EXPECT_EQ(Prefs().GetInt("level", 1), c.wiped ? 1 : 7);
        EXPECT_EQ(Prefs().GetInt("Version"), 2);
        const auto old = data.dir() / "prefs.json.old-1";
        EXPECT_EQ(std::filesystem::exists(old), c.wiped);
        if (!c.wiped) continue;
        std::ifstream in(old);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.file);
        bool told = false;
        for (const auto& line : Log::Lines()) told = told || line.text.find("the old file is kept as " + old.string()) != std::string::npos;
        EXPECT_TRUE(told);
        world.reset();
    }
}

TEST_F(GameMasterTest, FirstMasterAppliesTheGlobalSettingsAndPersists) {
    // Switched on first, so that the false checked below must come from the master and not from a
    // default.
    Input::SetMultiTouchEnabled(true);
    auto* master = SceneObject::Create("Master")->AddComponent<GameMaster>();
    EXPECT_EQ(GameMaster::Instance, master);
    EXPECT_TRUE(master->gameObject().IsPersistent());
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.85f);
}

TEST_F(GameMasterTest, DuplicateTakesItsObjectOutBeforeTouchingAnySetting) {
    auto* first = SceneObject::Create("Master")->AddComponent<GameMaster>();
    // Neither value is one that a master sets (0.85 and 60), so a write by the duplicate would
    // show. Version 1 works the same way: a second wipe would turn it into 2.
    Time::SetTimeScale(0.5f);
    Time::SetTargetFrameRate(30);
    Prefs().SetInt("Version", 1);

    SceneObject* dupObject = SceneObject::Create("Again");
    // The Ref turns false once its object is destroyed, whereas dupObject must not be used after
    // the AddComponent below, which takes the object away and returns null.
    Ref<SceneObject> dup(dupObject);
    SceneObject::Create("Child", dupObject);
    EXPECT_EQ(dupObject->AddComponent<GameMaster>(), nullptr);
    EXPECT_FALSE(dup);  // at once, children and all
    EXPECT_EQ(world->AllObjects().size(), 1u);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    EXPECT_EQ(Prefs().GetInt("Version"), 1);
    EXPECT_EQ(GameMaster::Instance, first);
    world->RunFrame();
}

TEST_F(GameMasterTest, DuplicateSoundServiceNeverSubscribes) {
    SceneObject* a = SceneObject::Create("Sounds");
    a->AddComponent<game::GameSounds>();
    auto* first = a->AddComponent<game::SoundsManager>();
    const int handlers = game::GameManager::GameCleaned.Count();
    EXPECT_EQ(handlers, 1);

    SceneObject* b = SceneObject::Create("Sounds2");
    b->AddComponent<game::SoundsManager>();
    // An unchanged count shows that the second service was turned away before it subscribed;
    // otherwise there would be 2 handlers.
    EXPECT_EQ(game::GameManager::GameCleaned.Count(), handlers);
    EXPECT_EQ(game::SoundsManager::Instance, first);
    EXPECT_TRUE(first->sounds);
}

} // namespace game_master_test
