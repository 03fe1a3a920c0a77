/*
 * Checks that a run's input can be saved and played back to the same effect. Pointer events go
 * from a scripted source or the SDL queue through a recorder into an InputRecording, then through
 * a JSON lines file or straight into a replay source, and are compared with what went in. The
 * fixture drives SDL's process-wide event queue, so its events subsystem must be up before
 * anything is pushed. Other tests cover refused files, the header fields and the world state hash,
 * by which two states can be compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "TestWorld.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/SharedInputSource.h"
#include "engine/platform/SdlInputSource.h"

using namespace engine;

namespace input_recording_test {

TEST(InputRecordingTest, RecordedInputReplaysFrameByFrameWithItsTimeSteps) {
    testing_support::TempAssets dir;
    const auto file = dir.dir() / "run.jsonl";
    InputRecording rec;
    rec.seed = 42;
    {
        auto script = std::make_unique<ScriptedInputSource>();
        // The press belongs to the first poll, the second poll has nothing, and the move and
        // release share the third. The assertions on frames 1 and 2 below rest on this layout.
        script->Press({100.25f, 200.5f});
        script->NextFrame();
        script->NextFrame();
        // One third has no finite decimal form, so the exact comparison after loading fails if the
        // file's text drops any digits that the float needs.
        script->Move({1.f / 3.f, 7.f}, 2);
        script->Release({1.f / 3.f, 7.f}, 2);
        // The recorder fills rec, which is declared outside this block so that it outlives the
        // recorder and can be saved afterwards.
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
    // These two polls use up frames 1 and 2. Only then is the replay finished and without a next
    // time step.
    replay.Poll(out);
    replay.Poll(out);
    EXPECT_TRUE(replay.Finished());
    EXPECT_FALSE(replay.NextFrameTime());
}

// The window's queue as SDL holds it: events pushed here are read by whichever of the
// frame's poll and the platform's between-frames pump comes first.
class WindowQueue : public ::testing::Test {
protected:
    // The events subsystem is enough to push and read events, so no window is opened. SDL counts
    // subsystem starts, so each one is paired with the quit in TearDown.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    static void Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union: the coordinates must go into the member that matches the type, or
        // the reader would find them in the wrong fields.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Presses and releases the world saw, frame by frame.
    static std::vector<std::string> RunAndWatch(World& world, const std::function<void(int)>& beforeFrame, int frames) {
        std::vector<std::string> seen;
        for (int f = 0; f < frames; ++f) {
            // Runs before the frame, so what it pushes for frame f can be seen in frame f and is
            // labelled with that number.
            beforeFrame(f);
            world.RunFrame();
            if (Input::GetPointerDown()) seen.push_back(std::to_string(f) + " down");
            if (Input::GetPointerUp()) seen.push_back(std::to_string(f) + " up");
        }
        return seen;
    }
};

TEST_F(WindowQueue, ARecordedWindowKeepsEveryPressAndReleaseThePumpRead) {
    // Shared because the recorder's source reads the window while the test goes on pumping it
    // directly.
    auto window = std::make_shared<SdlInputSource>(nullptr);
    window->SetWindowSize(100, 200, 100, 200);
    InputRecording rec;
    std::vector<std::string> live;
    {
        auto world = testing_support::MakeWorld();
        world->SetInputSource(std::make_unique<RecordingInputSource>(std::make_unique<SharedInputSource>(window), rec));
        // Eight press, drag, release cycles of four frames. Presses and releases come in
        // while a frame is shown, so the pump between frames reads them first; the drags
        // come in just before a frame polls.
        live = RunAndWatch(*world, [&](int f) {
            // Frame 6, for example, is in cycle 1 with x = 15 and f % 4 = 2, so it releases at
            // (35, 80).
            const int cycle = f / 4, x = 10 + cycle * 5;
            switch (f % 4) {
            case 0: Push(SDL_MOUSEBUTTONDOWN, x, 100); window->Pump(); break;
            // No pump here: the motion stays in SDL's queue for the frame's own poll to read.
            case 1: Push(SDL_MOUSEMOTION, x + 20, 80); break;
            case 2: Push(SDL_MOUSEBUTTONUP, x + 20, 80); window->Pump(); break;
            default: window->Pump(); break;
            }
        }, 32);
    }
    // Eight cycles give one press and one release each. Stopping here on a wrong count keeps the
    // indexing below in range.
    ASSERT_EQ(live.size(), 16u);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(live[2 * c], std::to_string(4 * c) + " down");
        EXPECT_EQ(live[2 * c + 1], std::to_string(4 * c + 2) + " up");
    }
    // Counted in the recording itself, so an event stored twice shows up even if the world
    // reported a single press.
    int downs = 0, ups = 0;
    for (const auto& frame : rec.frames)
        for (const auto& e : frame.events) {
            downs += e.type == PointerEvent::Type::Down;
            ups += e.type == PointerEvent::Type::Up;
        }
    EXPECT_EQ(downs, 8);
    EXPECT_EQ(ups, 8);

    auto replayWorld = testing_support::MakeWorld();
    replayWorld->SetInputSource(std::make_unique<ReplayInputSource>(rec));
    // Nothing is pushed this time; the replay alone must give the same presses and releases in the
    // same frames.
    EXPECT_EQ(RunAndWatch(*replayWorld, [](int) {}, static_cast<int>(rec.frames.size())), live);
}

TEST_F(WindowQueue, PointerEventsNobodyPollsDoNotPileUp) {
    // The world reads a replay: the pump keeps the window answering and its quit
    // request counts, but the window's pointer events are not kept for ever.
    SdlInputSource window(nullptr);
    Push(SDL_MOUSEBUTTONDOWN, 10, 10);
    // Unlike in the test above, no poll comes between the pumps, so the press must be gone by the
    // time of the final poll.
    window.Pump();
    window.Pump();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    window.Pump();
    EXPECT_TRUE(window.QuitRequested());
    std::vector<PointerEvent> out;
    window.Poll(out);
    EXPECT_TRUE(out.empty());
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
        {"{\"skybeamRecording\":3,\"seed\":1}\n", ":1: a recording of a newer build (format 3)"},
        {"{\"skybeamRecording\":2,\"seed\":1,\"level\":0}\n", ":1: \"level\" must be a level number"},
        {"{\"skybeamRecording\":2,\"seed\":1,\"flags\":[1]}\n", ":1: \"flags\" must be a list of texts"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it. Opening it again truncates the previous case.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(file, &error));
        EXPECT_EQ(error, file.string() + c.message) << c.text;
    }
}

// What a run started from goes with its input, so that a replay needs nothing else; a
// recording of the first format (seed and scene only) still loads.
TEST(InputRecordingTest, TheHeaderKeepsWhatTheRunStartedFrom) {
    testing_support::TempAssets dir;
    const auto file = dir.dir() / "run.jsonl";
    InputRecording rec;
    rec.seed = 4;
    rec.level = 3;
    rec.skill = 0.5f;
    rec.flags = {"--headless", "--autoplay", "--level", "3"};
    rec.frames.push_back({0.25f, {}});
    std::string error;
    ASSERT_TRUE(rec.Save(file, &error)) << error;
    auto back = InputRecording::Load(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 4u);
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->skill, 0.5f);
    EXPECT_EQ(back->flags, rec.flags);
    ASSERT_EQ(back->frames.size(), 1u);

    // The frame line has no "e" key, which is accepted as a frame without events, whereas a
    // missing "dt" is refused in the cases above.
    std::ofstream(file) << "{\"skybeamRecording\":1,\"seed\":9,\"scene\":\"StartScene\"}\n{\"dt\":0.5}\n";
    back = InputRecording::Load(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 9u);
    EXPECT_FALSE(back->level);
    EXPECT_TRUE(back->flags.empty());
}

TEST(InputRecordingTest, StateHashFollowsPlacementAndHierarchy) {
    auto world = testing_support::MakeWorld();
    SceneObject* a = SceneObject::Create("A");
    SceneObject::Create("B", a);
    const uint64_t h0 = HashWorldState(*world);
    // Hashing an untouched world twice must agree, otherwise the differences below would prove
    // nothing.
    EXPECT_EQ(HashWorldState(*world), h0);
    a->transform().SetPosition({0.f, 0.f, 0.001f});
    const uint64_t h1 = HashWorldState(*world);
    EXPECT_NE(h1, h0);
    a->FindChild("B")->SetActive(false);
    // Compared with h1, not h0, so that only the child's deactivation can account for the
    // difference.
    EXPECT_NE(HashWorldState(*world), h1);
}

} // namespace input_recording_test
