/*
 * Plays child tweens along one timeline by moving from the time last rendered to a new one.
 * Building calls place children through Insert, which extends duration_ where needed. Render then
 * plays out cycles passed since the last call, maps time through the ease, and lets RenderChildren
 * move the children that the stretch touches; renderedCycle_ and renderedTime_ carry the position
 * between calls.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine {

namespace {
// A long hitch over a short looping sequence plays at most this many whole passes.
constexpr int kMaxCatchUpCycles = 2;
} // namespace

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    if (!CanBuild() || !CanTake(tween)) return false;
    Insert(double(duration_), tween);
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    if (!CanBuild() || !CanTake(tween)) return false;
    Insert(lastAddedAt_, tween);
    return true;
}

bool SequenceCore::AppendInterval(float seconds) {
    if (!CanBuild() || !(seconds > 0.f)) return false;
    // A Join after an interval therefore starts together with the interval, not after it.
    lastAddedAt_ = duration_;
    duration_ += seconds;
    return true;
}

bool SequenceCore::AppendCallback(std::function<void()> callback) {
    if (!CanBuild() || !callback) return false;
    auto call = std::make_shared<TweenCore>();
    call->SetOnComplete(std::move(callback));
    Insert(double(duration_), call);
    return true;
}

void SequenceCore::ResetPass() {
    TweenCore::ResetPass();
    renderedCycle_ = -1;
    renderedTime_ = -1.0;
    for (auto& e : entries_) e.tween->ResetPass();
}

void SequenceCore::Finish() {
    TweenCore::Finish();
    for (auto& e : entries_) e.tween->Finish();
}

bool SequenceCore::HasTarget(const void* target) const {
    if (TweenCore::HasTarget(target)) return true;
    for (const auto& e : entries_)
        if (e.tween->HasTarget(target)) return true;
    return false;
}

bool SequenceCore::CanTake(const std::shared_ptr<TweenCore>& tween) const {
    return tween && tween.get() != this && !tween->HasMoved() && !tween->IsNested() && !tween->IsFinished();
}

void SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    tween->MarkNested();
    entries_.push_back({at, tween});
    lastAddedAt_ = at;
    // Joining 4 s at 2 to a timeline of 3 s gives max(3, 2 + 4) = 6; a tween that ends sooner
    // leaves the length alone.
    duration_ = float(std::max(double(duration_), at + tween->Span()));
}

double SequenceCore::TimelineTime(int cycle, double cycleTime) const {
    if (duration_ <= 0.f) return 0.0;
    // An overshooting ease such as OutBack would point past the end of the timeline, so progress
    // is clamped.
    return std::clamp(double(EasedProgress(cycle, cycleTime)), 0.0, 1.0) * duration_;
}

void SequenceCore::Render(int cycle, double cycleTime) {
    if (cycle < renderedCycle_) renderedCycle_ = cycle;  // driven backwards by a yoyo parent
    // From cycle 2 to 10 this jumps to 7: the loop finishes 7, plays 8 and 9 whole, and stops in
    // 10.
    if (cycle - renderedCycle_ > kMaxCatchUpCycles + 1) renderedCycle_ = cycle - kMaxCatchUpCycles - 1;
    while (renderedCycle_ < cycle) {
        if (renderedCycle_ >= 0) {
            const double end = TimelineTime(renderedCycle_, duration_);
            RenderChildren(renderedTime_, end);
            if (IsFinished()) return;
            renderedTime_ = end;
        }
        ++renderedCycle_;
        if (IsForwardCycle(renderedCycle_)) {
            // A new forward pass: children complete again, callbacks at 0 fire again.
            for (auto& e : entries_) e.tween->ResetPass();
            // A time below 0 is needed because RenderChildren skips a child whose end is at or
            // before `from`; starting from 0 would miss a zero-length child at 0.
            renderedTime_ = -1.0;
        }
    }
    const double to = TimelineTime(cycle, cycleTime);
    RenderChildren(renderedTime_, to);
    renderedTime_ = to;
}

void SequenceCore::RenderChildren(double from, double to) {
    if (to >= from) {
        for (auto& e : entries_) {
            const double end = e.start + e.tween->Span();
            if (to < e.start || from >= end) continue;  // not reached, or done already
            // For a child at 2..3, a step from 2.5 to 3.4 moves it to exactly 1, its own end.
            e.tween->MoveTo(std::min(to, end) - e.start);
            if (IsFinished()) return;
        }
    } else {
        // Backwards (yoyo): children unwind in reverse order; callbacks do not fire.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            const double end = it->start + it->tween->Span();
            if (from <= it->start || to > end) continue;  // still before it, or still past it
            // The same child unwound from 2.5 to 1.6 lands on exactly 0, its own start.
            it->tween->MoveTo(std::max(to, it->start) - it->start);
            if (IsFinished()) return;
        }
    }
}

} // namespace engine
