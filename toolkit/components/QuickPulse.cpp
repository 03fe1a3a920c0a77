/*
 * Runs a scale animation as a routine, one phase after another, around the resting scale stored by
 * Awake. MakePulse derives the peak and dip from that scale, ends any running pulse and starts a
 * new one. PulseEnded is the hook by which a subclass can chain another.
 */
#include "toolkit/components/QuickPulse.h"

#include <cmath>

#include "engine/core/Time.h"
#include "toolkit/ext/Handy.h"

namespace toolkit {

SKY_COMPONENT(QuickPulse, MonoValues);

void QuickPulse::Operations(engine::OperationTable<QuickPulse>& ops) {
    ops.Add("MakePulse", &QuickPulse::MakePulse);
    ops.Add("StopPulse", &QuickPulse::StopPulse);
}

void QuickPulse::Awake() { initScale = std::fabs(ScaleXYZ()); }

void QuickPulse::CalculateParameters() {
    // Computed from the resting scale and not the current one, so restarting in mid-pulse does not
    // make the peak grow.
    maxScale = maxScaleC * initScale;
    minScale = minScaleC * initScale;
}

void QuickPulse::MakePulse() {
    CalculateParameters();
    // Two pulses running together would both write the scale each frame, so the old one goes
    // first.
    StopAllRoutines();
    StartRoutine(Pulse());
}

void QuickPulse::PulseEnded() {}

void QuickPulse::StopPulse() {
    StopAllRoutines();
    // A subclass may have queued its next pulse with Invoke, which would otherwise start after the
    // stop.
    CancelInvoke();
    SetScaleXYZ(initScale);
}

engine::Routine QuickPulse::Pulse() {
    struct Phase {
        float from, to, speed;
    };
    const float from = std::fabs(ScaleXYZ());
    const float normal = initScale;
    // With resting scale 2 and the default factors the path is 2, 2.3, 2, or 2, 2.3, 1.9, 2 with
    // threePhase. The third entry is used only in the latter case.
    const Phase phases[3] = {
        {from, maxScale, inSpeed},
        {maxScale, threePhase ? minScale : normal, outSpeed},
        {minScale, normal, normalSpeed},
    };
    const int count = threePhase ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        const Phase& phase = phases[i];
        float t = 0.f;
        co_await engine::NextFrame{};
        for (;;) {
            // Speed is phases per second: 5 finishes in about 0.2 seconds. It must be positive, or
            // t never reaches 1 and the phase does not end.
            t += phase.speed * engine::Time::deltaTime();
            SetScaleXYZ(Handy::NlerpMedium(phase.from, phase.to, t));
            if (t >= 1.f) break;
            co_await engine::NextFrame{};
        }
        SetScaleXYZ(phase.to);
    }
    PulseEnded();
}

} // namespace toolkit
