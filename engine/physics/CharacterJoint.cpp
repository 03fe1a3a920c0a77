/*
 * Holds a ragdoll joint's settings and passes changes on to PhysicsWorld, which keeps the
 * constraint itself. Awake registers the joint; after that, the setters here store their values,
 * discard the joint frames and mark the joint dirty, so several changes can precede one rebuild.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/ObjectWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

SKY_COMPONENT(CharacterJoint, Component);

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    // Covers a joint that is destroyed while physics_ is still set, so the world is not left with
    // a pointer to it.
    if (physics_) physics_->Unregister(*this);
}

void CharacterJoint::Awake() {
    if (PhysicsWorld* w = world().GetSystem<PhysicsWorld>()) w->Register(*this);
}

void CharacterJoint::OnDestroy() {
    if (physics_) physics_->Unregister(*this);
}

void CharacterJoint::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!gameObject().GetComponent<Rigidbody>()) faults.push_back("CharacterJoint: its object has no Rigidbody");
    if (glm::length(axis_) < 1e-5f) faults.push_back("CharacterJoint: axis is zero");
    // The cross product's length shrinks to zero for parallel vectors as well as zero ones, so a
    // zero axis reports this fault too.
    if (glm::length(glm::cross(axis_, swingAxis_)) < 1e-5f)
        faults.push_back("CharacterJoint: swingAxis is zero or parallel to axis");
    if (lowTwistLimit_ > highTwistLimit_) faults.push_back("CharacterJoint: lowTwistLimit is above highTwistLimit");
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // The frames kept from the first build belong to the previous pair of bodies.
    framesSet_ = false;
    Changed();
}

void CharacterJoint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    framesSet_ = false;
    Changed();
}

void CharacterJoint::SetAxes(const Vector3& axis, const Vector3& swingAxis) {
    axis_ = axis;
    swingAxis_ = swingAxis;
    framesSet_ = false;
    Changed();
}

void CharacterJoint::SetLimits(float lowTwist, float highTwist, float swing1, float swing2) {
    lowTwistLimit_ = lowTwist;
    highTwistLimit_ = highTwist;
    swing1Limit_ = swing1;
    swing2Limit_ = swing2;
    framesSet_ = false;
    Changed();
}

void CharacterJoint::Changed() {
    // Before registration there is nobody to tell; the new values simply wait in the fields.
    if (physics_) physics_->MarkDirty(*this);
}

} // namespace engine
