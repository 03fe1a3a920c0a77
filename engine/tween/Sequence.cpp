/*
 * Passes each building call to the SequenceCore behind the handle and returns a copy of the handle
 * for chaining; once Live() yields nothing, a call changes nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"

namespace engine {

namespace {
// Only TweenManager::NewSequence makes a Sequence, always over a SequenceCore.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) { return static_cast<SequenceCore*>(core.get()); }
} // namespace

Sequence Sequence::Append(const TweenHandle& tween) {
    // lock() gives null for a tween that no longer exists, and the core refuses null.
    if (auto core = Live()) AsSequence(core)->Append(tween.core_.lock());
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) {
    if (auto core = Live()) AsSequence(core)->Join(tween.core_.lock());
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    if (auto core = Live()) AsSequence(core)->AppendInterval(seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    if (auto core = Live()) AsSequence(core)->AppendCallback(std::move(callback));
    return *this;
}

} // namespace engine
