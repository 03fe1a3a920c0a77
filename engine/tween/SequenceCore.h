#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of nested tweens, itself a tween (delay, loops, ease, callbacks). Children
// are laid out when added and driven by the sequence's time: each one starts (reads its
// start value) when the timeline first reaches it, so a leg that follows another starts
// from where the first one ended. Its ease maps the sequence's time (default linear).
// Building is refused once the sequence has moved or has itself been nested.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease_ = Ease::Linear; }

    // Building; false when refused. A child must be unstarted, untouched and in no sequence.
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);  // alongside the last one added
    bool AppendInterval(float seconds);
    bool AppendCallback(std::function<void()> callback);

    void ResetPass() override;
    void Finish() override;
    bool HasTarget(const void* target) const override;

protected:
    void Render(int cycle, double cycleTime) override;

private:
    struct Entry {
        double start;
        std::shared_ptr<TweenCore> tween;
    };

    bool CanBuild() const { return !HasMoved() && !IsNested() && !IsFinished(); }
    bool CanTake(const std::shared_ptr<TweenCore>& tween) const;
    void Insert(double at, const std::shared_ptr<TweenCore>& tween);
    double TimelineTime(int cycle, double cycleTime) const;
    void RenderChildren(double from, double to);

    std::vector<Entry> entries_;  // in the order added
    double lastAddedAt_ = 0.0;
    int renderedCycle_ = -1;      // none yet in this pass
    double renderedTime_ = -1.0;  // timeline time last rendered; -1: before the start
};

} // namespace engine
