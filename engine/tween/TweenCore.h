#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

// The shared state of one tween, sequence or delayed call; the library's internals.
// The manager owns top-level tweens, a sequence owns the tweens nested in it, and
// handles refer to it weakly.
//
// Local time runs from 0 (creation) through the delay, then through the cycles
// (`duration` each, `loops` of them, or for ever with -1). The first move past the delay
// starts the tween, which is when a To tween reads its start value. A tween finishes
// (for good) on completion or when killed; completion runs its callback once, after the
// end value was written. A tween nested in a sequence completes once per pass of the
// sequence and finishes only with the sequence.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // Stepping
    void Advance(double dt);            // a top-level tween: on by `dt` of its own time
    void MoveTo(double localTime);      // a nested tween: to a moment set by its sequence
    void Complete();                    // jump to the end, complete, finish
    void Kill();                        // finish without completing
    // Forgets "completed in this pass" so a looping sequence can complete it again.
    virtual void ResetPass();
    // Finishes without callbacks; a sequence finishes its children too.
    virtual void Finish();

    // Settings (refused ones change nothing: layout settings of a nested tween, a delay
    // once the tween has moved)
    void SetDuration(float seconds);
    void SetEase(Ease ease) { ease_ = ease; }
    void SetDelay(float seconds);
    void SetLoops(int loops, LoopType type);
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    void SetTarget(const void* target) { target_ = target; }
    void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
    void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
    // Called by the sequence that takes this tween: infinite loops become one cycle,
    // since a sequence lays out its children on a fixed timeline.
    void MarkNested();

    // State
    bool IsFinished() const { return finished_; }
    bool IsStarted() const { return started_; }
    bool IsNested() const { return nested_; }
    bool HasMoved() const { return moved_; }
    bool IgnoresTimeScale() const { return ignoreTimeScale_; }
    double Elapsed() const { return elapsed_; }
    float Duration() const { return duration_; }
    // Delay plus every cycle (one cycle when looping for ever): its length in a sequence.
    double Span() const;
    virtual bool HasTarget(const void* target) const { return target == target_; }

protected:
    // Reads start values; runs once, when the delay has passed.
    virtual void Startup() {}
    // Writes the value of `cycleTime` (0..duration) in cycle `cycle`.
    virtual void Render(int cycle, double cycleTime) {}
    // Eased progress of a moment: yoyo cycles run mirrored; 0..1 except for overshoots.
    float EasedProgress(int cycle, double cycleTime) const;
    bool IsForwardCycle(int cycle) const { return loopType_ != LoopType::Yoyo || cycle % 2 == 0; }

    float duration_ = 0.f;
    float delay_ = 0.f;
    int loops_ = 1;  // -1: for ever
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Default;
    bool ignoreTimeScale_ = false;
    const void* target_ = nullptr;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;

private:
    void Goto(double localTime, bool toEnd);

    double time_ = 0.0;     // local time, delay included (top-level tweens)
    double elapsed_ = 0.0;  // time since the delay ended, all cycles included
    bool moved_ = false;
    bool started_ = false;
    bool nested_ = false;
    bool completedPass_ = false;
    bool completing_ = false;
    bool finished_ = false;
};

} // namespace engine
