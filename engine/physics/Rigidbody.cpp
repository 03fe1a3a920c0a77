/*
 * Passes a body's settings, velocities, forces and sleep requests to its Bullet body and turns
 * Bullet's pose back into the object's. A setting made before the Bullet body exists stays in its
 * field, while velocities and forces given then are dropped. Changes the world's next push must
 * notice go through Touched, which needs the registration made in Awake.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

SKY_COMPONENT(Rigidbody, Component);

using bullet::ToBt;
using bullet::ToGlm;

namespace {
constexpr float kMinMass = 0.001f;
// Drag as a rate per second: the share of speed kept after one second is e^-drag.
float DampingOf(float drag) { return std::clamp(1.f - std::exp(-std::max(drag, 0.f)), 0.f, 1.f); }
} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Unregister(*this);
    // Another watcher may hold the slot by now, so it is cleared only if it still points here.
    if (gameObject().watcher() == this) gameObject().SetWatcher(nullptr);
}

void Rigidbody::Touched() {
    if (physics_) physics_->MarkChanged(*this);
}

void Rigidbody::Awake() {
    // Field loading accepts a mass of 0 and bypasses SetMass, so the floor is applied before the
    // world sees the body.
    mass_ = std::max(mass_, kMinMass);
    if (PhysicsWorld* w = world().GetSystem<PhysicsWorld>()) w->Register(*this);
}

void Rigidbody::OnDestroy() {
    if (physics_) physics_->Unregister(*this);
}

// ---------------------------------------------------------------------------------
// Settings

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    // A kinematic body keeps zero mass in Bullet; the new value waits in mass_.
    if (body_ && !isKinematic_) ApplyMassAndFlags();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (physics_) physics_->Readd(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (body_) {
        ApplyMassAndFlags();
        Activate();
    }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetection_ = mode;
    ApplyContinuous();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    ApplyDamping();
}

void Rigidbody::ApplyMassAndFlags() {
    if (!body_) return;
    btRigidBody& b = *body_;
    const bool wasKinematic = (b.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    const int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (isKinematic_) {
        // Zero mass would mark the body static, which would keep Bullet from
        // deriving its velocity from its moves.
        b.setMassProps(0.f, btVector3(0, 0, 0));
        // Must follow setMassProps, which raises the static flag at zero mass; writing `flags`,
        // with that bit stripped, clears it again.
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body left alone for the sleep time falls asleep like any other;
        // the physics world wakes it whenever it is moved.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0.f);
    } else {
        // With zero inertia Bullet would store a zero inverse and the body could not turn, so one
        // without a shape borrows a cube's: mass 3 gives 0.5 per axis.
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = b.getCollisionShape();
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            shape->calculateLocalInertia(mass_, inertia);
        else
            inertia.setValue(mass_ / 6.f, mass_ / 6.f, mass_ / 6.f);  // a unit cube's
        b.setCollisionFlags(flags);
        b.setMassProps(mass_, inertia);
        // setMassProps changes only the local inverse inertia; torques use the world-space one.
        b.updateInertiaTensor();
        if (wasKinematic || b.getActivationState() == DISABLE_DEACTIVATION) {
            // A kinematic body that was asleep must not stay asleep once physics moves it.
            b.forceActivationState(ACTIVE_TAG);
            b.setDeactivationTime(0.f);
        }
    }
    const Vector3 g = physics_ ? physics_->gravity() : ProjectSettings::Get().gravity;
    if (useGravity_ && !isKinematic_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet multiplies by the mass here, so the mass must be set first: 2 under 9.81 gives a
        // force of 19.62.
        b.setGravity(ToBt(g));
    } else {
        // The flag stops Bullet from restoring world gravity when the body joins the world or that
        // gravity changes.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::ApplyDamping() {
    // Bullet keeps (1 - damping)^dt of the speed in a step, so the loss does not depend on step
    // length: drag 2 gives damping 0.865, leaving 0.135 after one second.
    if (body_) body_->setDamping(DampingOf(drag_), DampingOf(angularDrag_));
}

void Rigidbody::ApplyContinuous() {
    if (!body_) return;
    if (collisionDetection_ == CollisionDetectionMode::Continuous && minExtent_ > 0.f) {
        // Sweep a sphere that fits inside the shape whenever the body moves more than
        // that in one step.
        body_->setCcdMotionThreshold(minExtent_);
        // A smallest half size of 0.5 sweeps a sphere of radius 0.45 once a step moves the body
        // more than 0.5.
        body_->setCcdSweptSphereRadius(minExtent_ * 0.9f);
    } else {
        body_->setCcdMotionThreshold(0.f);
        body_->setCcdSweptSphereRadius(0.f);
    }
}

void Rigidbody::Activate() {
    if (body_ && !isKinematic_) body_->activate(true);
    Touched();
}

// ---------------------------------------------------------------------------------
// Motion

Vector3 Rigidbody::velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : Vector3(0.f); }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!body_) return;
    body_->setLinearVelocity(ToBt(v));
    // A zero velocity does not wake a sleeping body.
    if (v != Vector3(0.f)) Activate();
    Touched();
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? ToGlm(body_->getAngularVelocity()) : Vector3(0.f); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!body_) return;
    body_->setAngularVelocity(ToBt(w));
    if (w != Vector3(0.f)) Activate();
    Touched();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btRigidBody& b = *body_;
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
        // Bullet divides by the mass again: 3 on a mass of 4 applies a force of 12 and accelerates
        // by 3.
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force)); break;
    }
    Activate();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btRigidBody& b = *body_;
    const btVector3 t = ToBt(torque);
    const btMatrix3x3& invInertia = b.getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        // Inverting the inverse tensor gives the world inertia, which cancels Bullet's own
        // division and leaves `t` as the angular acceleration.
        case ForceMode::Acceleration: b.applyTorque(invInertia.inverse() * t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
    }
    Activate();
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Held until the world applies it; a second call before then replaces the first.
    pendingPosition_ = position;
    Activate();
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    pendingRotation_ = rotation;
    Activate();
}

Vector3 Rigidbody::position() const {
    if (!inWorld_) return transform().position();
    const btTransform& t = body_->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off: offset (0,1,0)
    // with Bullet at (0,5,0), unrotated, gives (0,4,0).
    return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * centerOfMass_;
}

Quaternion Rigidbody::rotation() const {
    if (!inWorld_) return transform().rotation();
    return ToGlm(body_->getWorldTransform().getRotation());
}

// ---------------------------------------------------------------------------------
// Sleep

void Rigidbody::WakeUp() {
    // Unlike Activate, this wakes a kinematic body too.
    if (body_) body_->activate(true);
    Touched();
}

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    // Velocities are cleared first, or the old motion would resume on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
    Touched();
}

// A kinematic body reports false even while Bullet has it asleep.
bool Rigidbody::IsSleeping() const { return body_ && !isKinematic_ && !body_->isActive(); }

} // namespace engine
