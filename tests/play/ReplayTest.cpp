#include <gtest/gtest.h>

#include <cstdio>

#include "PlayStage.h"
#include "TempDir.h"
#include "engine/core/StateHash.h"
#include "engine/input/InputRecording.h"
#include "game/autoplay/AutoPlayer.h"

using namespace engine;

namespace replay_test {

constexpr int kFrames = 60 * 40;  // into the second island of level 1

// A run of the built-in player, recorded at the pointer, then played back from the
// recording alone in a fresh world: the two end in the same state. Since the replay
// has nothing but the pointer events, the player did nothing but move the pointer.
TEST(ReplayTest, ARecordedAutoplayRunReplaysToTheSameState) {
    InputRecording recording;
    uint64_t recorded = 0;
    {
        auto world = play_stage::GameWorld(1, {}, 7);
        recording.seed = 7;
        auto source = std::make_unique<RecordingInputSource>(std::make_unique<game::AutoPlayer>(), recording);
        RecordingInputSource* recorder = source.get();
        world->SetInputSource(std::move(source));
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        for (int f = 0; f < kFrames; ++f) {
            recorder->SetFrameTime(world->options().fixedFrameTime);
            world->RunFrame();
        }
        recorded = HashWorldState(*world);
        world->Shutdown();
    }
    ASSERT_EQ(recording.frames.size(), static_cast<size_t>(kFrames));
    int events = 0;
    for (const auto& f : recording.frames) events += static_cast<int>(f.events.size());
    ASSERT_GT(events, 20) << "the player did not play";

    // Through a file, as --record and --replay do.
    const testing_support::TempDir tmp("skybeam-replay");
    const auto file = tmp / "run.jsonl";
    std::string error;
    ASSERT_TRUE(recording.Save(file, &error)) << error;
    auto loaded = InputRecording::Load(file, &error);
    ASSERT_TRUE(loaded) << error;

    auto world = play_stage::GameWorld(1, {}, loaded->seed);
    auto source = std::make_unique<ReplayInputSource>(*loaded);
    ReplayInputSource* player = source.get();
    world->SetInputSource(std::move(source));
    ASSERT_TRUE(world->LoadSceneNow(loaded->scene));
    while (auto dt = player->NextFrameTime()) world->RunFrame(*dt);
    EXPECT_EQ(HashWorldState(*world), recorded);
    world->Shutdown();
}

} // namespace replay_test
