#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Game-wide tuning of islands and fortresses.
class ValuesParameters : public toolkit::MonoValues {
public:
    template <class V>
    void Fields(V& v) {
        v("fortressSteadiness", fortressSteadiness);
        v("fragExitForce", fragExitForce);
    }

    float fortressSteadiness = 0.f;  // a last wave passes only at this fortress integrity or less
    float fragExitForce = 0.f;
};

} // namespace game
