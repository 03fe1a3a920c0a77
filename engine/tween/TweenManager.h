#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldLocal.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenCore;

// Runs the tweens of one world. The world owns one, makes it current, and calls Update
// once per frame (after Update and the timed routines). Everything happens on the main
// thread.
//
// A new tween waits for the next Update, then starts (after its delay) and advances by
// that frame's scaled time, or real time when it ignores the time scale; delays count in
// the same time. To tweens read their start value through the getter when they start.
// Completion runs on the frame a tween reaches its end, after its end value was written;
// a killed tween never completes unless killed with `complete`.
//
// Callbacks (completion, update, getters and setters) may create tweens, kill any tween
// including their own, or kill everything: tweens made during Update first advance on the
// next Update, and killed ones are skipped for the rest of the frame.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The active world's manager (null outside every world)
    static TweenManager* Current();
    static void SetCurrent(TweenManager* manager);
    // Back to the default settings (tweens keep running).
    void Init();

    // Tweens of a value from its current value (read when the tween starts) to `end`.
    // A missing getter or setter gives an empty handle.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& end,
                   float duration);
    TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
                   float duration);
    TweenHandle To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, const Vector4& end,
                   float duration);  // colours too
    TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                   const Quaternion& end, float duration);  // the shortest way round
    // Tweens between given values.
    TweenHandle FromTo(std::function<void(float)> setter, float start, float end, float duration);
    TweenHandle FromTo(std::function<void(Vector2)> setter, const Vector2& start, const Vector2& end, float duration);
    TweenHandle FromTo(std::function<void(Vector3)> setter, const Vector3& start, const Vector3& end, float duration);
    TweenHandle FromTo(std::function<void(Vector4)> setter, const Vector4& start, const Vector4& end, float duration);
    TweenHandle FromTo(std::function<void(Quaternion)> setter, const Quaternion& start, const Quaternion& end,
                       float duration);
    // Calls `callback` once `delay` seconds have passed, of scaled or of real time.
    TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
    Sequence NewSequence();

    // The frame step: every live tween advances once.
    void Update(float scaledDt, float unscaledDt);

    // Killing; each returns how many tweens it killed. A tween killed by target is the
    // outermost one: a sequence goes when it or any tween nested in it has the target.
    int KillAll(bool complete = false);
    int Kill(const void* target, bool complete = false);  // a null target kills nothing
    int ActiveCount() const;

    // Settings
    Ease DefaultEase() const { return defaultEase_; }  // of new tweens; not of sequences
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

private:
    template <class T>
    TweenHandle MakeTo(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration);
    template <class T>
    TweenHandle MakeFromTo(std::function<void(T)> setter, const T& start, const T& end, float duration);
    TweenHandle Register(std::shared_ptr<TweenCore> core);
    static bool IsLive(const TweenCore& core);

    std::vector<std::shared_ptr<TweenCore>> tweens_;  // top level, in creation order
    Ease defaultEase_ = Ease::Default;
    bool updating_ = false;

    inline static WorldPointer<TweenManager> current_;  // the active world's
};

} // namespace engine
