#include <gtest/gtest.h>

#include "PlayStage.h"
#include "app/LevelSummary.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autoplay/AutoPlayer.h"

using namespace engine;

namespace autoplay_test {

// The built-in player, alone at the pointer, plays the shipped levels from a fresh
// store: each of the first three ends finished, in order, and the store moves on.
TEST(AutoplayTest, ClearsTheFirstLevelsInARow) {
    auto world = play_stage::GameWorld(1);
    auto player = std::make_unique<game::AutoPlayer>();
    game::AutoPlayer* autoplay = player.get();
    // Record what it does at the pointer, to see that it plays like a finger.
    InputRecording recording;
    world->SetInputSource(std::make_unique<RecordingInputSource>(std::move(player), recording));
    app::LevelSummary summary;
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));

    // Three levels take about three minutes of game time.
    const bool ended = play_stage::RunUntil(*world, [&] { return summary.EndedCount() >= 3; }, 60 * 60 * 8);
    ASSERT_TRUE(ended) << "levels ended: " << summary.EndedCount();
    for (int i = 0; i < 3; ++i) {
        const auto& e = summary.entries()[static_cast<size_t>(i)];
        EXPECT_EQ(e.level, i + 1);
        EXPECT_EQ(e.result, "finished") << "level " << e.level << " after " << e.seconds << " s";
    }
    EXPECT_EQ(PlayerPrefs::Current()->GetInt("level"), 4);

    // It lifted things and threw them, pressing and lifting its one finger in turn.
    EXPECT_GT(autoplay->throws(), 3);
    int downs = 0, ups = 0, moves = 0;
    bool pressed = false;
    for (const auto& frame : recording.frames)
        for (const auto& ev : frame.events) {
            EXPECT_EQ(ev.finger, 0);
            switch (ev.type) {
            case PointerEvent::Type::Down:
                EXPECT_FALSE(pressed) << "a second press without a release";
                pressed = true;
                ++downs;
                break;
            case PointerEvent::Type::Up:
                EXPECT_TRUE(pressed) << "a release without a press";
                pressed = false;
                ++ups;
                break;
            case PointerEvent::Type::Move:
                EXPECT_TRUE(pressed) << "a drag with the finger up";
                ++moves;
                break;
            }
            EXPECT_GE(ev.position.x, 0.f);
            EXPECT_GE(ev.position.y, 0.f);
            EXPECT_LE(ev.position.x, static_cast<float>(Screen::width()));
            EXPECT_LE(ev.position.y, static_cast<float>(Screen::height()));
        }
    EXPECT_EQ(downs, autoplay->presses());
    EXPECT_GE(ups, downs - 1);
    EXPECT_GT(moves, downs);
    world->Shutdown();
}

} // namespace autoplay_test
