/*
 * Runs one shake at a time on a single local position or angle component. MakeShake clears the
 * previous shake, stores the new parameters, records the rest value and starts the routine, which
 * writes offsets from that rest. While shakeParams is set a shake is in progress; the accessors
 * depend on it to know which component to touch.
 */
#include "game/camera/ObjectShake.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace game {

SKY_COMPONENT(ObjectShake, toolkit::MonoValues);

namespace {
toolkit::Axis ToAxis(ShakeAxis a) {
    switch (a) {
        case ShakeAxis::AxisX: return toolkit::Axis::X;
        case ShakeAxis::AxisY: return toolkit::Axis::Y;
        case ShakeAxis::AxisZ: return toolkit::Axis::Z;
    }
    return static_cast<toolkit::Axis>(-1);  // any other value: reads 0, writes nothing
}
} // namespace

float ObjectShake::ShakeValue() const {
    if (!shakeParams) return 0.f;
    const ShakeMovement& m = shakeParams->movement;
    switch (m.type) {
        case ShakeType::Move: return GetLocalPosition(ToAxis(m.axis));
        case ShakeType::Rotate: return GetLocalAngles(ToAxis(m.axis));
    }
    return 0.f;
}

void ObjectShake::SetShakeValue(float value) {
    if (!shakeParams) return;
    const ShakeMovement& m = shakeParams->movement;
    switch (m.type) {
        case ShakeType::Move: SetLocalPosition(value, ToAxis(m.axis)); break;
        case ShakeType::Rotate: SetLocalAngles(value, ToAxis(m.axis)); break;
    }
}

void ObjectShake::MakeShake(const ShakeParameters& prms) {
    // This must come before the new parameters are stored: it needs the old axis and old
    // startValue to undo the running shake. Otherwise the next rest value would be read in
    // mid-swing and the object would drift.
    ResetShake();
    shakeParams = prms;
    startValue = ShakeValue();
    StartRoutine(ShakeRoutine());
}

void ObjectShake::ResetShake() {
    StopAllRoutines();
    if (!shakeParams) return;
    // Written before the parameters are dropped, since SetShakeValue does nothing without them.
    SetModifiedValue(0.f);
    shakeParams.reset();
}

void ObjectShake::Reset() { ResetShake(); }

engine::Routine ObjectShake::ShakeRoutine() {
    float val = 0.f;
    float high = shakeParams->amplitude;
    bool onDecrease = true;
    co_await engine::NextFrame{};

    // The legs, turning at ever lower heights.
    for (;;) {
        for (;;) {
            const float step = shakeParams->speed * engine::Time::unscaledDeltaTime();
            val += onDecrease ? -step : step;
            SetModifiedValue(val);
            const bool beyond = onDecrease ? val <= -high : val >= high;
            if (beyond) break;
            co_await engine::NextFrame{};
        }
        // The overshoot of a long frame is discarded, so the next leg starts from the exact
        // turning height.
        val = onDecrease ? -high : high;
        onDecrease = !onDecrease;
        // With amplitude 3 and 3 periods, Damp is 1 and the turns fall at -3, +2 and -1; the
        // height then reaches 0 and the legs end.
        high -= shakeParams->Damp();
        co_await engine::NextFrame{};
        // The negated test also ends the loop when the height is NaN, as happens with zero
        // amplitude and zero periods.
        if (!(high > 0.f)) break;
    }

    // Back to rest at the same speed.
    const float sign = onDecrease ? -1.f : 1.f;
    for (;;) {
        val += shakeParams->speed * engine::Time::unscaledDeltaTime() * sign;
        SetModifiedValue(val);
        const bool past = onDecrease ? !(val > 0.f) : !(val < 0.f);
        if (past) break;
        co_await engine::NextFrame{};
    }
    SetModifiedValue(0.f);
    shakeParams.reset();
}

} // namespace game
