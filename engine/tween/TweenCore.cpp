#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times summed in steps of 1/60 miss round figures by a hair; without this slack a
// one-second tween would end a frame late.
constexpr double kTimeSlack = 1e-5;

float SanitizedSeconds(float seconds) { return seconds > 0.f ? seconds : 0.f; }  // NaN too
} // namespace

void TweenCore::Advance(double dt) {
    if (finished_) return;
    if (dt > 0.0) time_ += dt;
    Goto(time_, false);
}

void TweenCore::MoveTo(double localTime) { Goto(localTime, false); }

void TweenCore::Complete() {
    if (finished_ || completing_) return;  // its own update callback may ask again
    completing_ = true;
    auto keep = shared_from_this();  // a callback may drop the last owner
    Goto(time_, true);
    if (!finished_) Finish();
}

void TweenCore::Kill() {
    if (!finished_) Finish();
}

void TweenCore::ResetPass() { completedPass_ = false; }

void TweenCore::Finish() { finished_ = true; }

void TweenCore::SetDuration(float seconds) {
    if (!nested_) duration_ = SanitizedSeconds(seconds);
}

void TweenCore::SetDelay(float seconds) {
    if (!nested_ && !moved_) delay_ = SanitizedSeconds(seconds);
}

void TweenCore::SetLoops(int loops, LoopType type) {
    if (nested_) return;
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
}

void TweenCore::MarkNested() {
    nested_ = true;
    if (loops_ < 0) loops_ = 1;
}

double TweenCore::Span() const {
    return double(delay_) + double(duration_) * double(loops_ > 0 ? loops_ : 1);
}

float TweenCore::EasedProgress(int cycle, double cycleTime) const {
    float u = duration_ > 0.f ? float(cycleTime / duration_) : 1.f;
    if (!IsForwardCycle(cycle)) u = 1.f - u;
    return EaseValue(ease_, u);
}

void TweenCore::Goto(double localTime, bool toEnd) {
    if (finished_) return;
    moved_ = true;
    double t = localTime;
    if (!toEnd && t + kTimeSlack < delay_) {
        if (!started_) return;
        t = delay_;  // a sequence running backwards into the delay: hold the start
    }
    if (!started_) {
        started_ = true;
        Startup();
        if (finished_) return;
    }

    const bool finite = loops_ > 0;
    const double own = std::max(0.0, t - delay_);
    const double full = double(duration_) * (finite ? loops_ : 1);
    const bool atEnd = toEnd || (finite && own + kTimeSlack >= full);
    int cycle = 0;
    double cycleTime = 0.0;
    if (duration_ <= 0.f) {
        cycle = finite ? loops_ - 1 : 0;
        elapsed_ = 0.0;
    } else if (atEnd) {
        // Infinite loops complete at the end of the cycle under way.
        cycle = finite ? loops_ - 1 : int(std::floor(elapsed_ / duration_));
        cycleTime = duration_;
        elapsed_ = double(duration_) * (cycle + 1);
    } else {
        cycle = int(std::floor(own / duration_));
        cycleTime = own - double(cycle) * duration_;
        elapsed_ = own;
    }

    Render(cycle, cycleTime);
    if (finished_) return;
    if (onUpdate_) onUpdate_();
    if (finished_) return;

    if (!atEnd) {
        completedPass_ = false;
        return;
    }
    if (completedPass_) return;
    completedPass_ = true;
    if (!nested_) Finish();  // before the callback: killing itself there is harmless
    if (onComplete_) onComplete_();
}

} // namespace engine
