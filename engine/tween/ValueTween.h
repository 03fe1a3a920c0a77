#pragma once
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Interpolation of the tweenable value types. Exact at k = 0 and k = 1; extrapolates for
// eases that overshoot.
inline float TweenLerp(float a, float b, float k) { return a * (1.f - k) + b * k; }
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float k) { return a * (1.f - k) + b * k; }
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float k) { return a * (1.f - k) + b * k; }
inline Vector4 TweenLerp(const Vector4& a, const Vector4& b, float k) { return a * (1.f - k) + b * k; }

// Rotations turn the shortest way (slerp on the nearer of q and -q).
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float k) {
    if (k == 0.f) return a;
    if (k == 1.f) return b;
    Quaternion to = b;
    float cosine = glm::dot(a, b);
    if (cosine < 0.f) {
        to = -b;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) return glm::normalize(a * (1.f - k) + to * k);
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    const Quaternion q = a * (std::sin((1.f - k) * angle) / sine) + to * (std::sin(k * angle) / sine);
    return glm::normalize(q);
}

// A tween of one value through a setter. A To tween reads its start through the getter
// when it starts; a FromTo tween has its start given.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_(end), end_(end) {}
    ValueTween(std::function<void(T)> setter, const T& start, const T& end)
        : setter_(std::move(setter)), start_(start), end_(end) {}

protected:
    void Startup() override {
        if (getter_) start_ = getter_();
    }
    void Render(int cycle, double cycleTime) override {
        setter_(TweenLerp(start_, end_, EasedProgress(cycle, cycleTime)));
    }

private:
    std::function<T()> getter_;  // empty for FromTo
    std::function<void(T)> setter_;
    T start_;
    T end_;
};

} // namespace engine
