#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// A run's pointer input, frame by frame with each frame's time step, and what the run
// started from: the seed, the scene and the stored level. That is enough to play the run
// again exactly in a headless world over a store of its own, whatever the player's save
// holds now. The built-in player's skill and the command line it was made with are kept
// for whoever reads the file; a replay needs neither.
struct InputRecording {
    struct Frame {
        float dt = 0.f;
        std::vector<PointerEvent> events;
    };
    uint64_t seed = 1;
    std::string scene = "StartScene";
    std::optional<int> level;        // the stored level the run started at; none: nothing stored
    std::optional<float> skill;      // the built-in player's, when it played
    std::vector<std::string> flags;  // the command line of the run
    // The screen the run was made on (0: not known). A replay on another screen scales
    // the positions to it, so a drag stays the same share of the screen.
    int screenWidth = 0, screenHeight = 0;
    std::vector<Frame> frames;

    // JSON lines: a header line, then one line per frame.
    bool Save(const std::filesystem::path& file, std::string* error) const;
    // Nothing (and `error` naming the file and line) when the file is not a recording.
    static std::optional<InputRecording> Load(const std::filesystem::path& file, std::string* error);
};

// Passes another source's events through and keeps them, frame by frame.
class RecordingInputSource : public InputSource {
public:
    RecordingInputSource(std::unique_ptr<InputSource> inner, InputRecording& recording)
        : inner_(std::move(inner)), recording_(recording) {}
    // The time step of the frame about to be polled.
    void SetFrameTime(float dt) { dt_ = dt; }
    void Poll(std::vector<PointerEvent>& out) override;
    bool QuitRequested() const override { return inner_ && inner_->QuitRequested(); }

private:
    std::unique_ptr<InputSource> inner_;
    InputRecording& recording_;
    float dt_ = 0.f;
};

// Plays a recording back, one frame per poll.
class ReplayInputSource : public InputSource {
public:
    explicit ReplayInputSource(const InputRecording& recording) : recording_(recording) {}
    void Poll(std::vector<PointerEvent>& out) override;
    // The time step of the next frame to be polled; nothing once the recording is over.
    std::optional<float> NextFrameTime() const;
    bool Finished() const { return next_ >= recording_.frames.size(); }

private:
    const InputRecording& recording_;
    size_t next_ = 0;
};

} // namespace engine
