#pragma once
#include <deque>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

// Where pointer input comes from: the window, a recording, a test script, the
// autoplay player. Polled once at the start of every frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events of this frame, oldest first.
    virtual void Poll(std::vector<PointerEvent>& out) = 0;
    // The window asked to close (Escape, the close button).
    virtual bool QuitRequested() const { return false; }
};

// Events queued by a test or a player program: each Queue* call adds to the frame
// that is polled next; NextFrame() starts a later frame's batch.
class ScriptedInputSource : public InputSource {
public:
    void Poll(std::vector<PointerEvent>& out) override;
    void Press(const Vector2& pos, int finger = 0);
    void Move(const Vector2& pos, int finger = 0);
    void Release(const Vector2& pos, int finger = 0);
    // Further events go to the frame after the one being filled.
    void NextFrame();
    bool Empty() const { return frames_.empty(); }

private:
    std::vector<PointerEvent>& Back();
    std::deque<std::vector<PointerEvent>> frames_;
};

} // namespace engine
