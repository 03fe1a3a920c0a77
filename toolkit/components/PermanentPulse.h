#pragma once
#include "toolkit/components/QuickPulse.h"

namespace toolkit {

// A pulse that repeats pulseDelay seconds after each one ends, until StopPulse.
class PermanentPulse : public QuickPulse {
public:
    void StartPulse() { MakePulse(); }
    void PulseEnded() override;

    float pulseDelay = 1.2f;

    template <class V>
    void Fields(V& v) {
        v("pulseDelay", pulseDelay);
    }
    static void Operations(engine::OperationTable<PermanentPulse>& ops);
};

} // namespace toolkit
