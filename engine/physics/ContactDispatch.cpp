/*
 * Turns the contact pairs that began in a step into collision and trigger calls on components.
 * Gather copies what the calls need out of Bullet's manifolds into pending_, and Dispatch then
 * sends each entry to side 0 and side 1 in turn. Gather must run after the step and before
 * Dispatch, since calls may change the bodies or destroy objects. The entries hold Refs, which
 * Send checks again around the calls.
 */
#include "engine/physics/ContactDispatch.h"

#include <btBulletDynamicsCommon.h>

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TransformPush.h"

namespace engine {

using bullet::ToGlm;
using namespace physics_internal;

void PhysicsWorld::ContactDispatch::Gather() {
    tracker_.Update(*w_.dispatcher_);
    pendingCount_ = 0;
    for (const ContactTracker::Started& s : tracker_.started()) {
        const btPersistentManifold* first = tracker_.manifold(s.first);
        const btCollisionObject* o0 = first->getBody0();
        const btCollisionObject* o1 = first->getBody1();
        // Slots are reused from step to step, so pendingCount_, not the vector's size, says how
        // many are valid.
        if (pendingCount_ == pending_.size()) pending_.emplace_back();
        PendingContact& pc = pending_[pendingCount_];
        pc.points.clear();
        btVector3 impulse(0, 0, 0);
        float deepest = std::numeric_limits<float>::max();
        int child0 = -1, child1 = -1;
        for (uint32_t k = s.first; k < s.first + s.count; ++k) {
            const btPersistentManifold* m = tracker_.manifold(k);
            // A pair can have several manifolds, and they may name its objects in opposite order.
            // All are turned to the first one's order, so normals point towards side 0 and the
            // impulses add up.
            const bool swapped = m->getBody0() != o0;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                const btVector3 n = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                impulse += n * pt.getAppliedImpulse();
                // The deepest point picks the child indices, which decide the collider reported
                // when a body has several.
                if (pt.getDistance() < deepest) {
                    deepest = pt.getDistance();
                    child0 = swapped ? pt.m_index1 : pt.m_index0;
                    child1 = swapped ? pt.m_index0 : pt.m_index1;
                }
                pc.points.push_back({ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), ToGlm(n),
                                     pt.getDistance()});
            }
        }
        Collider* c0 = ColliderOf(o0, child0);
        Collider* c1 = ColliderOf(o1, child1);
        // Skipping before the count goes up leaves this slot to the next pair.
        if (!c0 || !c1) continue;
        pc.collider[0] = c0;
        pc.collider[1] = c1;
        pc.body[0] = c0->attached_;
        pc.body[1] = c1->attached_;
        pc.trigger = c0->isTrigger_ || c1->isTrigger_;
        pc.impulseOn0 = ToGlm(impulse);
        // The solver has already changed the current velocities, so the approach speed comes from
        // those before the step. A collider without a body counts as at rest.
        const Vector3 v0 = c0->attached_ ? w_.push_->PreStepVelocity(*c0->attached_) : Vector3(0.f);
        const Vector3 v1 = c1->attached_ ? w_.push_->PreStepVelocity(*c1->attached_) : Vector3(0.f);
        pc.relativeVelocity = glm::length(v0 - v1);
        ++pendingCount_;
    }
}

void PhysicsWorld::ContactDispatch::Dispatch() {
    for (size_t i = 0; i < pendingCount_; ++i) {
        Send(pending_[i], 0);
        Send(pending_[i], 1);
    }
    // Drops the Refs but keeps the slots, and so their point storage, for the next step.
    for (size_t i = 0; i < pendingCount_; ++i) {
        PendingContact& pc = pending_[i];
        pc.collider[0] = pc.collider[1] = nullptr;
        pc.body[0] = pc.body[1] = nullptr;
    }
    pendingCount_ = 0;
    receivers_.clear();
}

void PhysicsWorld::ContactDispatch::Send(const PendingContact& pc, int side) {
    auto bothLive = [&] {
        const Collider* a = pc.collider[0].get();
        const Collider* b = pc.collider[1].get();
        return Live(a) && Live(b) && Live(&a->gameObject()) && Live(&b->gameObject());
    };
    if (!bothLive()) return;
    Collider* self = pc.collider[side].get();
    Collider* other = pc.collider[1 - side].get();
    receivers_.clear();
    auto listen = [&](const SceneObject& o) {
        for (const auto& comp : o.components())
            if (comp->hooks() & Component::kContactHooks) receivers_.emplace_back(comp.get());
    };
    listen(self->gameObject());
    // A body on the collider's own object was covered by the call above; listening again would
    // call its components twice.
    if (Rigidbody* body = pc.body[side].get(); body && &body->gameObject() != &self->gameObject())
        listen(body->gameObject());
    if (receivers_.empty()) return;

    Collision collision;
    if (!pc.trigger) {
        // The contact is stored as side 0 sees it, so side 1 gets it negated: an impulse of (0, 3,
        // 0) on side 0 is (0, -3, 0) on side 1. Only the copy is flipped.
        const float sign = side == 0 ? 1.f : -1.f;
        collision.collider = other;
        collision.rigidbody = pc.body[1 - side].get();
        collision.gameObject = &other->gameObject();
        collision.impulse = pc.impulseOn0 * sign;
        collision.relativeVelocity = pc.relativeVelocity;
        collision.contacts = pc.points;
        for (ContactPoint& p : collision.contacts) p.normal *= sign;
    }
    for (const Ref<Component>& r : receivers_) {
        // Checked just before each call, because an earlier receiver may have destroyed or
        // disabled this one.
        Component* comp = r.get();
        if (!Live(comp) || !comp->isActiveAndEnabled()) continue;
        if (!bothLive()) return;  // an earlier call destroyed one side
        if (pc.trigger)
            comp->OnTriggerEnter(*pc.collider[1 - side]);
        else
            comp->OnCollisionEnter(collision);
    }
}

void PhysicsWorld::ContactDispatch::Clear() {
    tracker_.Clear();
    pending_.clear();
    receivers_.clear();
}

} // namespace engine
