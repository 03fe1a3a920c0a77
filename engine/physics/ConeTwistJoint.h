#pragma once
// Bullet's cone-twist joint, minus one of the two angle computations it makes per step.
// Internal to the physics layer.
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

namespace engine::physics_internal {

// The solver asks each joint for its row count (getInfo1) and then for its rows
// (getInfo2), with the bodies unmoved in between; Bullet's joint works out the same swing
// and twist angles for both. This one builds its rows when asked for the count and hands
// them over when asked for the rows, so they are bit for bit what Bullet's would write.
// Whenever that cannot be promised (the step's rate or error reduction differ from last
// time, a soft-limit flag is set), it leaves the step to Bullet's own code.
ATTRIBUTE_ALIGNED16(class) ConeTwistJoint final : public btConeTwistConstraint {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();
    using btConeTwistConstraint::btConeTwistConstraint;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

private:
    // One solver row as Bullet's code writes it: four floats per axis, as a btVector3.
    struct alignas(16) Row {
        btScalar j1Linear[4], j1Angular[4], j2Linear[4], j2Angular[4];
        btScalar error, lower, upper, cfm;
    };
    static constexpr int kMaxRows = 6;

    Row rows_[kMaxRows];
    int rowCount_ = 0;
    bool built_ = false;        // rows_ hold this step's rows
    bool rateKnown_ = false;    // fps_ and erp_ were seen in a step
    btScalar fps_ = 0.f, erp_ = 0.f;
};

} // namespace engine::physics_internal
