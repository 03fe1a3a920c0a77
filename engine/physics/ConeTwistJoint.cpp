/*
 * Computes the joint's rows once per step, in getInfo1, and copies them out in getInfo2. The rows
 * depend on the step rate and error reduction, which only getInfo2 is given, so getInfo1 works
 * with the values remembered from the previous call. The first step therefore runs Bullet's own
 * code, as does one where those values changed. The built_ flag links the two calls and is used up
 * by one getInfo2.
 */
#include "engine/physics/ConeTwistJoint.h"

#include <cstring>

namespace engine::physics_internal {

void ConeTwistJoint::getInfo1(btConstraintInfo1* info) {
    // Cleared before the early return, so that rows of an earlier step cannot be handed out.
    built_ = false;
    // The soft-limit flags write cfm values that the solver preset itself; the rows kept
    // here would have to guess them.
    if (!rateKnown_ || (getFlags() & (BT_CONETWIST_FLAGS_LIN_CFM | BT_CONETWIST_FLAGS_ANG_CFM))) {
        btConeTwistConstraint::getInfo1(info);
        return;
    }
    for (Row& r : rows_) {
        // Bullet's solver presets its rows to zeros and infinite limits, and the joint code writes
        // only some entries; the scratch rows need the same start.
        std::memset(&r, 0, sizeof r);
        r.lower = -SIMD_INFINITY;
        r.upper = SIMD_INFINITY;
    }
    btConstraintInfo2 scratch;
    scratch.fps = fps_;
    scratch.erp = erp_;
    // The stride counts scalars, not bytes: four axes of 4 plus 4 single values make 20, so a
    // pointer plus the stride lands on the same field of the next row.
    scratch.rowskip = static_cast<int>(sizeof(Row) / sizeof(btScalar));
    scratch.m_J1linearAxis = rows_[0].j1Linear;
    scratch.m_J1angularAxis = rows_[0].j1Angular;
    scratch.m_J2linearAxis = rows_[0].j2Linear;
    scratch.m_J2angularAxis = rows_[0].j2Angular;
    scratch.m_constraintError = &rows_[0].error;
    scratch.m_lowerLimit = &rows_[0].lower;
    scratch.m_upperLimit = &rows_[0].upper;
    scratch.cfm = &rows_[0].cfm;
    // This works out the angles, as Bullet's getInfo1 would, and writes the rows.
    getInfo2NonVirtual(&scratch, getRigidBodyA().getCenterOfMassTransform(), getRigidBodyB().getCenterOfMassTransform(),
                       getRigidBodyA().getInvInertiaTensorWorld(), getRigidBodyB().getInvInertiaTensorWorld());
    // Bullet's getInfo1 rule for the count, read back from the angles just worked out.
    info->m_numConstraintRows = 3;
    // Three rows hold the anchor, swing adds one or two and twist one, so the count peaks at 3 + 2
    // + 1 = 6, which is kMaxRows.
    info->nub = 3;
    if (getSolveSwingLimit()) {
        ++info->m_numConstraintRows;
        --info->nub;
        if (getSwingSpan1() < getFixThresh() && getSwingSpan2() < getFixThresh()) {
            ++info->m_numConstraintRows;
            --info->nub;
        }
    }
    if (getSolveTwistLimit()) {
        ++info->m_numConstraintRows;
        --info->nub;
    }
    rowCount_ = info->m_numConstraintRows;
    built_ = true;
}

void ConeTwistJoint::getInfo2(btConstraintInfo2* info) {
    // An exact comparison is intended: any difference in either value would give different rows.
    const bool reuse = built_ && info->fps == fps_ && info->erp == erp_;
    built_ = false;
    fps_ = info->fps;
    erp_ = info->erp;
    rateKnown_ = true;
    if (!reuse) {
        btConeTwistConstraint::getInfo2(info);
        return;
    }
    const int skip = info->rowskip;
    // The cfm field is not copied; the solver's preset stays in place.
    for (int i = 0; i < rowCount_; ++i) {
        const Row& r = rows_[i];
        std::memcpy(info->m_J1linearAxis + i * skip, r.j1Linear, sizeof r.j1Linear);
        std::memcpy(info->m_J1angularAxis + i * skip, r.j1Angular, sizeof r.j1Angular);
        std::memcpy(info->m_J2linearAxis + i * skip, r.j2Linear, sizeof r.j2Linear);
        std::memcpy(info->m_J2angularAxis + i * skip, r.j2Angular, sizeof r.j2Angular);
        info->m_constraintError[i * skip] = r.error;
        info->m_lowerLimit[i * skip] = r.lower;
        info->m_upperLimit[i * skip] = r.upper;
    }
}

} // namespace engine::physics_internal
