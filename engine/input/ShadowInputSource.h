#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// The real input, with a second source playing along in the shadow: the shadow (the
// built-in player) is polled once per frame like any source, but what it would press is
// handed to `advice` instead of the world. A test can then press it for real, through
// the window, and see the game answer input that came the players' way.
//
// The shadow plays in step with its presser: call Advise() at the end of each frame,
// when the shadow sees the state the next frame starts from (as it would when polled at
// that frame's start), and run the next frame only once Pressed() says the advice has
// come back through the real input. Moves may come back merged (a browser coalesces
// them, and drops one that goes nowhere), so the advice counts as pressed once the
// real pointer is where its last event put it, after an event of that kind.
class ShadowInputSource : public InputSource {
public:
    using Advice = std::function<void(const std::vector<PointerEvent>&)>;
    ShadowInputSource(std::unique_ptr<InputSource> real, std::unique_ptr<InputSource> shadow, Advice advice);

    void Poll(std::vector<PointerEvent>& out) override;  // the real input only
    bool QuitRequested() const override { return real_ && real_->QuitRequested(); }

    void Advise();
    // Reads the real input so far; true when the last advice has arrived, when there is
    // no real input, or when `maxPolls` polls have passed without it (the presser
    // missed it: play on, with one warning per run).
    bool Pressed(int maxPolls = 240);

private:
    std::unique_ptr<InputSource> real_;
    std::unique_ptr<InputSource> shadow_;
    Advice advice_;
    std::vector<PointerEvent> pending_;   // advice of this frame
    std::vector<PointerEvent> arrived_;   // real input read ahead of the world's poll
    std::optional<PointerEvent> awaited_;
    bool typeSeen_ = false;                // an event of the awaited kind came back
    std::optional<Vector2> lastReal_;      // where the real pointer was last seen
    int polls_ = 0;
    bool warned_ = false;
};

} // namespace engine
