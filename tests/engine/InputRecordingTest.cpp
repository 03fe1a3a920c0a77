#include <gtest/gtest.h>

#include <fstream>

#include "TestWorld.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"

using namespace engine;

namespace input_recording_test {

TEST(InputRecordingTest, RecordedInputReplaysFrameByFrameWithItsTimeSteps) {
    testing_support::TempAssets dir;
    const auto file = dir.dir() / "run.jsonl";
    InputRecording rec;
    rec.seed = 42;
    {
        auto script = std::make_unique<ScriptedInputSource>();
        script->Press({100.25f, 200.5f});
        script->NextFrame();
        script->NextFrame();
        script->Move({1.f / 3.f, 7.f}, 2);
        script->Release({1.f / 3.f, 7.f}, 2);
        RecordingInputSource recorder(std::move(script), rec);
        std::vector<PointerEvent> out;
        for (float dt : {0.016f, 1.f / 60.f, 0.033f}) {
            recorder.SetFrameTime(dt);
            recorder.Poll(out);
        }
    }
    std::string error;
    ASSERT_TRUE(rec.Save(file, &error)) << error;
    auto back = InputRecording::Load(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 42u);
    ASSERT_EQ(back->frames.size(), 3u);
    EXPECT_EQ(back->frames[1].dt, 1.f / 60.f);  // bit for bit
    EXPECT_TRUE(back->frames[1].events.empty());
    ASSERT_EQ(back->frames[2].events.size(), 2u);
    EXPECT_EQ(back->frames[2].events[0].position.x, 1.f / 3.f);
    EXPECT_EQ(back->frames[2].events[1].type, PointerEvent::Type::Up);
    EXPECT_EQ(back->frames[2].events[1].finger, 2);

    ReplayInputSource replay(*back);
    std::vector<PointerEvent> out;
    EXPECT_EQ(replay.NextFrameTime(), 0.016f);
    replay.Poll(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, Vector2(100.25f, 200.5f));
    replay.Poll(out);
    replay.Poll(out);
    EXPECT_TRUE(replay.Finished());
    EXPECT_FALSE(replay.NextFrameTime());
}

TEST(InputRecordingTest, BrokenFilesAreRefusedWithFileAndLine) {
    testing_support::TempAssets dir;
    const auto file = dir.dir() / "bad.jsonl";
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", ":0: empty recording"},
        {"{\"seed\": 1}\n", ":1: not a recording of this game"},
        {"{\"skybeamRecording\":1,\"seed\":1}\n{\"dt\":0.1,\"e\":[[0,0,1]]}\n", ":2: an event is [type, finger, x, y]"},
        {"{\"skybeamRecording\":1,\"seed\":1}\n{\"e\":[]}\n", ":2: a frame needs a time step \"dt\""},
        {"{\"skybeamRecording\":1,\"seed\":1}\nnot json\n", ":2: not a JSON object"},
    };
    for (const auto& c : cases) {
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(file, &error));
        EXPECT_EQ(error, file.string() + c.message) << c.text;
    }
}

TEST(InputRecordingTest, StateHashFollowsPlacementAndHierarchy) {
    auto world = testing_support::MakeWorld();
    SceneObject* a = SceneObject::Create("A");
    SceneObject::Create("B", a);
    const uint64_t h0 = HashWorldState(*world);
    EXPECT_EQ(HashWorldState(*world), h0);
    a->transform().SetPosition({0.f, 0.f, 0.001f});
    const uint64_t h1 = HashWorldState(*world);
    EXPECT_NE(h1, h0);
    a->FindChild("B")->SetActive(false);
    EXPECT_NE(HashWorldState(*world), h1);
}

} // namespace input_recording_test
