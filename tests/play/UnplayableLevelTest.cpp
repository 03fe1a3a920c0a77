// Levels that cannot be played, made from the shipped data by one edit each: none is a
// win, each is reported with its file and place, the stored level stays, and the game
// goes on: a notice over the black, then the same level tried again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "engine/core/Log.h"
#include "engine/report/ProgressionReport.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"

namespace unplayable_level_test {

using Json = nlohmann::ordered_json;
using play_stage::AssetsCopy;

// Keeps only the first `bytes` bytes of a file. Binary mode on both sides makes the count exact,
// and a file shorter than `bytes` comes out whole, because substr clips its length.
void CutShort(const AssetsCopy& a, const std::string& file, size_t bytes) {
    // The text lives outside the block so that the reader is closed before the same path is opened
    // again and truncated.
    std::string text;
    {
        std::ifstream in(a / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // The unnamed stream closes at the end of this statement, so the shortened file is complete on
    // disk when the function returns.
    std::ofstream(a / file, std::ios::binary | std::ios::trunc) << text.substr(0, bytes);
}

// One way to break level 2: `what` labels a failure, `edit` is applied to a fresh copy of the
// assets, and `said` must appear in the logged error.
struct Case {
    const char* what;
    std::function<void(const AssetsCopy&)> edit;
    std::string said;  // part of the line that says why
};

const std::vector<Case> kCases = {
    {"the level file cut short", [](const AssetsCopy& a) { CutShort(a, "scenes/Level_2.json", 3000); },
     "Level_2.json: the file cannot be read as a scene"},
    {"project.json with a syntax error", [](const AssetsCopy& a) { CutShort(a, "project.json", 200); },
     "Level_2.json: no player"},
    {"no Player template", [](const AssetsCopy& a) { a.Remove("templates/Player.json"); }, "Level_2.json: no player"},
    {"no step1.wav", [](const AssetsCopy& a) { a.Remove("sounds/step1.wav"); }, "Level_2.json: no player"},
    {"the load's object limit reached before the level's own objects",
     [](const AssetsCopy& a) {
         Json j = a.Read("scenes/Level_2.json");
         // The empty objects go ahead of the level's own, so the load has counted 50001 of them
         // before it comes to the first real one.
         Json fillers = Json::array();
         for (int i = 0; i < 50001; ++i) fillers.push_back(Json::object());
         // Moving leaves nulls behind in the old array, which the next line replaces as a whole.
         for (auto& o : j["objects"]) fillers.push_back(std::move(o));
         j["objects"] = std::move(fillers);
         a.Write("scenes/Level_2.json", j);
     },
     "Level_2.json: no player"},
    {"no level scene at all", [](const AssetsCopy& a) { a.Remove("scenes/Level_2.json"); },
     "Level_2.json: scene \"Level_2\" not found"},
};

TEST(UnplayableLevelTest, NeverAWinToldWithItsPlaceAndTriedAgain) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps one edit from reaching the next. It is declared before
        // the world, so its folder is removed only after the world is gone.
        AssetsCopy copy;
        play_stage::KeepScenes(copy, {"StartScene", "Level_1", "Level_2"});
        c.edit(copy);
        auto world = play_stage::GameWorld(2, copy.dir());
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        int told = 0, finished = 0;
        // The address of each counter serves as its handler's id, which keeps the two apart.
        game::GameManager::LevelUnplayable.Add(engine::HandlerId{&told, {}}, [&] { ++told; });
        game::GameManager::LevelFinished.Add(engine::HandlerId{&finished, {}}, [&] { ++finished; });
        // Up to 600 frames, ten seconds at 60 a second. A failed ASSERT leaves the whole test, so
        // the cases after it do not run.
        ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return told > 0; }, 600));
        EXPECT_FALSE(game::Fast::GamePlaying());
        bool named = false;
        for (const auto& l : engine::Log::Lines())
            named = named || (l.level == engine::LogLevel::Error && l.text.find("Level Cannot Be Played: level 2 (Level_2): ") == 0 &&
                              l.text.find(c.said) != std::string::npos);
        EXPECT_TRUE(named) << "no line says: " << c.said;
        ASSERT_NE(world->FindByPath(game::GameManager::kNoticeName), nullptr);

        // Six seconds on: tried again, and still nothing won.
        world->RunFrames(6 * 60);
        // The first report and exactly one more from the retry; a count of 1 would mean no second
        // try, 3 a retry that comes too soon.
        EXPECT_EQ(told, 2);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(engine::PlayerPrefs::Current()->GetInt("level"), 2);
        for (const auto& r : engine::ProgressionReport::Current()->Reports())
            EXPECT_NE(r.status, engine::ProgressionStatus::Complete) << r.text;
        world->Shutdown();
    }
}

// Mended before the next try, the level plays.
TEST(UnplayableLevelTest, ALevelMendedBeforeTheNextTryIsPlayed) {
    AssetsCopy copy;
    play_stage::KeepScenes(copy, {"StartScene", "Level_1", "Level_2"});
    // Read before the cut, since the shortened file no longer parses.
    const Json good = copy.Read("scenes/Level_2.json");
    CutShort(copy, "scenes/Level_2.json", 3000);
    auto world = play_stage::GameWorld(2, copy.dir());
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return world->FindByPath(game::GameManager::kNoticeName) != nullptr; }, 600));
    // The notice is up but the next try has not begun, so that try is the first to read the mended
    // file.
    copy.Write("scenes/Level_2.json", good);
    ASSERT_TRUE(play_stage::RunUntil(*world, [] { return game::Fast::GamePlaying(); }, 8 * 60));
    EXPECT_EQ(world->activeScene().name, "Level_2");
    EXPECT_EQ(world->FindByPath(game::GameManager::kNoticeName), nullptr);
    world->Shutdown();
}

} // namespace unplayable_level_test
