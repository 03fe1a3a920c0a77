#pragma once
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// One uniform scale pulse: up to maxScaleC of the resting scale, then back (through
// minScaleC with threePhase). Each phase eases in with Handy::NlerpMedium and snaps
// to its end value.
class QuickPulse : public MonoValues {
public:
    // Creation: the resting scale is the scale the object starts with.
    void Awake() override;

    // Pulsing
    virtual void MakePulse();   // restarts from the current scale
    virtual void PulseEnded();  // after the last phase; nothing here
    virtual void StopPulse();   // back to the resting scale, nothing pending
    void CalculateParameters();

    bool threePhase = false;
    float maxScaleC = 1.15f;
    float minScaleC = 0.95f;
    float inSpeed = 5.f;
    float outSpeed = 5.f;
    float normalSpeed = 1.f;

    template <class V>
    void Fields(V& v) {
        v("threePhase", threePhase);
        v("maxScaleC", maxScaleC);
        v("minScaleC", minScaleC);
        v("inSpeed", inSpeed);
        v("outSpeed", outSpeed);
        v("normalSpeed", normalSpeed);
    }
    static void Operations(engine::OperationTable<QuickPulse>& ops);

private:
    engine::Routine Pulse();

    float initScale = 1.f;
    float maxScale = 1.f;
    float minScale = 1.f;
};

} // namespace toolkit
