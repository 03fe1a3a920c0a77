/*
 * Queues scripted events in per-frame batches: the press, move and release calls fill the last
 * batch, while Poll takes the first.
 */
#include "engine/input/InputSource.h"

namespace engine {

void ScriptedInputSource::Poll(std::vector<PointerEvent>& out) {
    if (frames_.empty()) return;
    out.insert(out.end(), frames_.front().begin(), frames_.front().end());
    // The batch goes even when empty, so an empty one stands for a frame without input.
    frames_.pop_front();
}

std::vector<PointerEvent>& ScriptedInputSource::Back() {
    // Opens a batch when none is left, so events queued after everything was polled arrive at the
    // next poll.
    if (frames_.empty()) frames_.emplace_back();
    return frames_.back();
}

void ScriptedInputSource::Press(const Vector2& pos, int finger) {
    Back().push_back({PointerEvent::Type::Down, finger, pos});
}
void ScriptedInputSource::Move(const Vector2& pos, int finger) {
    Back().push_back({PointerEvent::Type::Move, finger, pos});
}
void ScriptedInputSource::Release(const Vector2& pos, int finger) {
    Back().push_back({PointerEvent::Type::Up, finger, pos});
}
// Press, NextFrame, Release gives two batches: the Down comes with the first poll, the Up with the
// second.
void ScriptedInputSource::NextFrame() { frames_.emplace_back(); }

} // namespace engine
