/*
 * Creates the tweens of a world, steps them once per frame and kills them on request, all through
 * one list of shared cores. Each factory builds a core, puts it in the list and returns a weak
 * handle, so the list is what keeps a new tween alive. Killing and completing only mark a core as
 * finished; entries leave the list in the sweep that ends Update. That is why callbacks may create
 * or kill tweens while the list is being walked by index.
 */
#include "engine/tween/TweenManager.h"

#include "engine/tween/SequenceCore.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {
// Room for a busy level's tweens, so that starting them rarely grows the list.
constexpr size_t kInitialCapacity = 256;
} // namespace

TweenManager::TweenManager() { tweens_.reserve(kInitialCapacity); }

TweenManager::~TweenManager() {
    if (current_ == this) current_ = nullptr;
    // Callbacks' captures die here; should one of them reach back into this manager, it
    // finds an empty list rather than one half destroyed.
    auto doomed = std::move(tweens_);
    // `doomed` is a local, so it is released at the closing brace, while the members still exist.
    tweens_.clear();
}

TweenManager* TweenManager::Current() { return current_; }

void TweenManager::SetCurrent(TweenManager* manager) { current_ = manager; }

// Registered tweens keep the ease they have, since Register copies the default into each one.
void TweenManager::Init() {
    defaultEase_ = Ease::Default;
    if (tweens_.capacity() < kInitialCapacity) tweens_.reserve(kInitialCapacity);
}

template <class T>
TweenHandle TweenManager::MakeTo(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                                 float duration) {
    // ValueTween calls its setter unchecked, and without a getter its start value would stay equal
    // to `end`, so both are required here.
    if (!getter || !setter) return {};
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end);
    // A negative or NaN duration is stored as 0, and a tween with finite loops then ends on its
    // first step past the delay.
    core->SetDuration(duration);
    return Register(std::move(core));
}

template <class T>
TweenHandle TweenManager::MakeFromTo(std::function<void(T)> setter, const T& start, const T& end, float duration) {
    if (!setter) return {};
    auto core = std::make_shared<ValueTween<T>>(std::move(setter), start, end);
    core->SetDuration(duration);
    return Register(std::move(core));
}

TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                             float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}

TweenHandle TweenManager::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                             const Vector2& end, float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}

TweenHandle TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                             const Vector3& end, float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}

TweenHandle TweenManager::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
                             const Vector4& end, float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}

TweenHandle TweenManager::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                             const Quaternion& end, float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}

TweenHandle TweenManager::FromTo(std::function<void(float)> setter, float start, float end, float duration) {
    return MakeFromTo(std::move(setter), start, end, duration);
}

TweenHandle TweenManager::FromTo(std::function<void(Vector2)> setter, const Vector2& start, const Vector2& end,
                                 float duration) {
    return MakeFromTo(std::move(setter), start, end, duration);
}

TweenHandle TweenManager::FromTo(std::function<void(Vector3)> setter, const Vector3& start, const Vector3& end,
                                 float duration) {
    return MakeFromTo(std::move(setter), start, end, duration);
}

TweenHandle TweenManager::FromTo(std::function<void(Vector4)> setter, const Vector4& start, const Vector4& end,
                                 float duration) {
    return MakeFromTo(std::move(setter), start, end, duration);
}

TweenHandle TweenManager::FromTo(std::function<void(Quaternion)> setter, const Quaternion& start,
                                 const Quaternion& end, float duration) {
    return MakeFromTo(std::move(setter), start, end, duration);
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    if (!callback) return {};
    // A bare core has zero duration and renders nothing, so it completes on the step that passes
    // its delay. With a delay of 0.5 and steps of 0.2, the callback runs on the third Update, at
    // 0.6. A delay of 0 still waits for the next Update.
    auto core = std::make_shared<TweenCore>();
    core->SetDelay(delay);
    core->SetIgnoreTimeScale(ignoreTimeScale);
    core->SetOnComplete(std::move(callback));
    tweens_.push_back(core);
    return TweenHandle(core);
}

Sequence TweenManager::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    tweens_.push_back(core);
    return Sequence(core);
}

TweenHandle TweenManager::Register(std::shared_ptr<TweenCore> core) {
    core->SetEase(defaultEase_);
    tweens_.push_back(core);
    return TweenHandle(core);
}

// A tween that joined a sequence can stay in this list until the next sweep. Counting it as not
// live keeps it from being advanced or killed separately from its sequence.
bool TweenManager::IsLive(const TweenCore& core) { return !core.IsFinished() && !core.IsNested(); }

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // A callback that calls Update again is refused, because the inner sweep would shift entries
    // under the outer loop.
    if (updating_) return;
    updating_ = true;
    // Index loop over the tweens that existed when the frame began: callbacks may append
    // (and so move the list), but nothing is removed before the sweep below.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* tween = tweens_[i].get();
        if (!IsLive(*tween)) continue;
        // A step of 0 still reaches Advance, so a tween past its delay starts or rewrites its
        // value without moving on.
        tween->Advance(tween->IgnoresTimeScale() ? unscaledDt : scaledDt);
    }
    updating_ = false;
    // For a nested tween this gives up only the manager's share; its sequence still owns it.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return !IsLive(*t); });
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // Tweens created by completion callbacks land beyond `count` and survive the call.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* tween = tweens_[i].get();
        if (!IsLive(*tween)) continue;
        ++killed;
        if (complete)
            tween->Complete();
        else
            tween->Kill();
    }
    return killed;
}

int TweenManager::Kill(const void* target, bool complete) {
    // Tweens without a target store null, so a null argument would otherwise match them.
    if (!target) return 0;
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* tween = tweens_[i].get();
        if (!IsLive(*tween) || !tween->HasTarget(target)) continue;
        ++killed;
        if (complete)
            tween->Complete();
        else
            tween->Kill();
    }
    return killed;
}

// The list size would be too high between sweeps: five entries with two finished and one nested
// give 2.
int TweenManager::ActiveCount() const {
    int live = 0;
    for (const auto& t : tweens_)
        if (IsLive(*t)) ++live;
    return live;
}

} // namespace engine
