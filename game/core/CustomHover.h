#pragma once

namespace game {

// Per-kind hover tuning: what the beam does to one kind of object.
struct CustomHover {
    float damageSpeed = 0.f;
    float chargeSpeed = 0.f;
    float drainSpeed = 0.f;
    float flySpeed = 0.f;
    float pushForce = 0.f;
    float totalMass = 0.f;

    template <class V>
    void Fields(V& v) {
        v("damageSpeed", damageSpeed);
        v("chargeSpeed", chargeSpeed);
        v("drainSpeed", drainSpeed);
        v("flySpeed", flySpeed);
        v("pushForce", pushForce);
        v("totalMass", totalMass);
    }
};

} // namespace game
