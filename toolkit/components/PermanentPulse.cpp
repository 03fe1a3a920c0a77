#include "toolkit/components/PermanentPulse.h"

namespace toolkit {

SKY_COMPONENT(PermanentPulse, QuickPulse);

void PermanentPulse::Operations(engine::OperationTable<PermanentPulse>& ops) {
    ops.Add("StartPulse", &PermanentPulse::StartPulse);
}

// The next pulse is a by-name delayed call, so StopPulse's CancelInvoke drops it.
void PermanentPulse::PulseEnded() { Invoke("MakePulse", pulseDelay); }

} // namespace toolkit
