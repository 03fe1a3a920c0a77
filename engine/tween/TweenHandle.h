#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class TweenCore;

// A weak, copyable reference to a tween, sequence or delayed call. Every operation on an
// empty handle, or on one whose tween has completed or been killed, does nothing, so a
// component may keep its last handle and kill it again safely. Reads of an empty or
// finished handle give false and 0.
//
// Setters return the handle for chaining. Settings are meant for the frame the tween is
// made in: a delay set after the tween has moved is ignored, and a tween nested in a
// sequence keeps the delay and loops it had when it joined (its ease and callbacks can
// still change). Nested tweens are run and killed through their sequence only.
class TweenHandle {
public:
    TweenHandle() = default;

    // State
    bool IsActive() const;    // neither completed nor killed (nested: its sequence runs)
    bool IsPlaying() const;   // active and past its delay: its value is being written
    float Elapsed() const;    // seconds since the delay ended, every loop included
    float Duration() const;   // one cycle, delay excluded; a sequence: its whole timeline

    // Control
    // Stops the tween where it stands; with `complete`, first jumps to the end value and
    // runs the completion (a tween looping for ever ends its current cycle).
    void Kill(bool complete = false);

    // Settings
    TweenHandle SetEase(Ease ease);
    TweenHandle SetDelay(float seconds);
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: for ever
    TweenHandle SetUpdate(bool ignoreTimeScale);  // true: real time, unaffected by the time scale
    TweenHandle SetTarget(const void* target);    // identity for TweenManager::Kill(target)
    // Runs once, on the frame the tween reaches its end, after the end value was written.
    TweenHandle OnComplete(std::function<void()> callback);
    // Runs after every write of the value.
    TweenHandle OnUpdate(std::function<void()> callback);

protected:
    friend class TweenManager;
    friend class Sequence;
    explicit TweenHandle(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<TweenCore> Live() const;  // null unless active

    std::weak_ptr<TweenCore> core_;
};

} // namespace engine
