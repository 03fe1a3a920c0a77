/*
 * Forwards each call to the tween behind the weak pointer, going through Live() so that an empty,
 * expired or finished handle does nothing or reads as zero. The shared pointer Live() returns
 * keeps the tween in existence until the call is over.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenCore.h"

namespace engine {

std::shared_ptr<TweenCore> TweenHandle::Live() const {
    // Locking alone is not enough, since a finished tween can stay in the manager's list until the
    // next sweep.
    auto core = core_.lock();
    if (core && core->IsFinished()) core.reset();
    return core;
}

bool TweenHandle::IsActive() const { return Live() != nullptr; }

bool TweenHandle::IsPlaying() const {
    auto core = Live();
    return core && core->IsStarted();
}

float TweenHandle::Elapsed() const {
    auto core = Live();
    return core ? float(core->Elapsed()) : 0.f;
}

float TweenHandle::Duration() const {
    auto core = Live();
    return core ? core->Duration() : 0.f;
}

void TweenHandle::Kill(bool complete) {
    auto core = Live();
    // A nested tween is left alone because its sequence drives it; kill the sequence instead.
    if (!core || core->IsNested()) return;
    if (complete)
        core->Complete();
    else
        core->Kill();
}

TweenHandle TweenHandle::SetEase(Ease ease) {
    if (auto core = Live()) core->SetEase(ease);
    // Returns a copy, which refers to the same tween.
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) {
    if (auto core = Live()) core->SetDelay(seconds);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto core = Live()) core->SetLoops(loops, type);
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (auto core = Live()) core->SetIgnoreTimeScale(ignoreTimeScale);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) {
    if (auto core = Live()) core->SetTarget(target);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto core = Live()) core->SetOnComplete(std::move(callback));
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto core = Live()) core->SetOnUpdate(std::move(callback));
    return *this;
}

} // namespace engine
