#include "engine/physics/TransformPush.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TopologyBuilder.h"
#include "engine/physics/TransformWriteBack.h"

namespace engine {

using bullet::Pose;
using bullet::ToGlm;
using namespace physics_internal;

void PhysicsWorld::TransformPush::MarkChanged(Rigidbody& rb) {
    if (rb.changed_ || rb.physics_ != &w_) return;
    rb.changed_ = true;
    changed_.push_back(&rb);
}

void PhysicsWorld::TransformPush::Forget(Rigidbody& rb) {
    std::erase(deferredMoves_, &rb);
    std::erase(changed_, &rb);
    std::erase(visit_, &rb);
    rb.changed_ = false;
}

void PhysicsWorld::TransformPush::Clear() {
    deferredMoves_.clear();
    changed_.clear();
    visit_.clear();
}

void PhysicsWorld::TransformPush::Push() {
    visit_.clear();
    for (Rigidbody* rb : w_.writeBack_->awake()) {
        rb->pushedStep_ = w_.steps_;
        visit_.push_back(rb);
    }
    for (Rigidbody* rb : changed_) {
        rb->changed_ = false;
        if (rb->pushedStep_ == w_.steps_) continue;
        rb->pushedStep_ = w_.steps_;
        visit_.push_back(rb);
    }
    changed_.clear();
    w_.stats_.bodySteps += static_cast<long>(w_.registry_->bodies().size());
    w_.stats_.bodiesPushed += static_cast<long>(visit_.size());
    // A push may unregister a body only through destruction, which never runs here; it
    // may list bodies as changed again, for the next step.
    for (Rigidbody* rb : visit_)
        if (!PushBody(*rb)) deferredMoves_.push_back(rb);
    // A static collider or trigger that watches its own object was told of every change
    // since its last visit; one that was told of none is where its last visit left it.
    // Another watcher (a body on the same object) takes its place: then it is visited
    // each step.
    for (Collider* c : w_.registry_->standalone()) {
        if (c->quiet_ && c->gameObject().watcher() == c) continue;
        PushStandalone(*c);
        Quieten(*c);
    }
}

void PhysicsWorld::TransformPush::Quieten(Collider& c) {
    SceneObject& o = c.gameObject();
    if (!c.listed_ || c.dirty_ || (o.watcher() && o.watcher() != &c)) return;
    o.SetWatcher(&c);
    // Told once until read again: read placement and activity, so the next change tells.
    o.activeInHierarchy();
    c.transform().localToWorldMatrix();
    c.quiet_ = true;
}

bool PhysicsWorld::TransformPush::PushBody(Rigidbody& rb) {
    SceneObject& o = rb.gameObject();
    if (o.activeInHierarchy() != rb.simulated_) {
        w_.topology_->MarkDirty(rb);
        return false;
    }
    if (!rb.simulated_ || !rb.inWorld_) return true;
    btRigidBody& b = *rb.body_;
    const bool settled = rb.isKinematic_ || !b.isActive();
    bool layersChanged = false;
    if (rb.singlePartOnSelf_) {
        Collider& c = *rb.parts_[0];
        if (!c.enabled()) {
            w_.topology_->MarkDirty(rb);
            return false;
        }
        if (o.layer() != c.layer_) {
            c.layer_ = o.layer();
            rb.layerBits_ = 1u << c.layer_;
            layersChanged = true;
        }
    } else if (!rb.colliders_.empty()) {
        uint32_t layers = 0;
        for (Collider* c : rb.colliders_) {
            const bool wanted = c->isActiveAndEnabled();
            if (wanted != c->inShape_) {
                w_.topology_->MarkDirty(rb);
                return false;
            }
            if (!wanted) continue;
            // Read now, so the next change below tells the body again (see below).
            if (settled) c->transform().localToWorldMatrix();
            // Colliders below the body that moved against it reshape it.
            if (&c->gameObject() != &o && !ChainUnchanged(&c->gameObject(), &o, c->syncVersion_, c->syncRevision_)) {
                w_.topology_->MarkDirty(rb);
                return false;
            }
            c->layer_ = c->gameObject().layer();
            layers |= 1u << c->layer_;
        }
        layersChanged = layers != rb.layerBits_;
        rb.layerBits_ = layers;
    }
    if (!ChainUnchanged(&o, nullptr, rb.syncVersion_, rb.syncRevision_)) {
        if (o.transform().lossyScale() != rb.scale_) {
            w_.topology_->MarkDirty(rb);
            return false;
        }
        const btTransform pose = BodyPose(rb);
        b.setWorldTransform(pose);
        // A kinematic body travels to its new pose within the step; a dynamic one is
        // placed there. Either wakes up.
        if (!rb.isKinematic_) b.setInterpolationWorldTransform(pose);
        b.activate(true);
        rb.syncVersion_ = ChainVersion(&o, nullptr);
        rb.syncRevision_ = o.transform().cacheRevision();
    }
    // Once it no longer moves by itself, only a told change brings it back into the
    // push: read the placement now, so the next change tells it.
    if (settled) o.transform().localToWorldMatrix();
    if (rb.pendingPosition_ || rb.pendingRotation_) ApplyPendingMoves(rb);
    if (layersChanged) w_.topology_->Readd(rb);
    rb.preStepVelocity_ = ToGlm(b.getLinearVelocity());
    return true;
}

void PhysicsWorld::TransformPush::ApplyPendingMoves(Rigidbody& rb) {
    if (!rb.pendingPosition_ && !rb.pendingRotation_) return;
    btRigidBody& b = *rb.body_;
    const btTransform& current = b.getWorldTransform();
    const Quaternion currentRotation = ToGlm(current.getRotation());
    const Quaternion q = rb.pendingRotation_ ? glm::normalize(*rb.pendingRotation_) : currentRotation;
    const Vector3 p = rb.pendingPosition_ ? *rb.pendingPosition_
                                          : ToGlm(current.getOrigin()) - currentRotation * rb.centerOfMass_;
    const btTransform pose = Pose(p + q * rb.centerOfMass_, q);
    b.setWorldTransform(pose);
    if (!rb.isKinematic_) b.setInterpolationWorldTransform(pose);
    b.activate(true);
    rb.movedThisStep_ = true;
    rb.pendingPosition_.reset();
    rb.pendingRotation_.reset();
}

void PhysicsWorld::TransformPush::ApplyDeferredMoves() {
    for (Rigidbody* rb : deferredMoves_) {
        if (rb->physics_ != &w_ || !rb->inWorld_) continue;
        ApplyPendingMoves(*rb);
        rb->preStepVelocity_ = ToGlm(rb->body_->getLinearVelocity());
    }
}

// Every kinematic body woken here was visited by the push or listed since (what rebuilt
// it rejoined the world, which Bullet's passes take in anew).
void PhysicsWorld::TransformPush::WakeKinematic(physics_internal::DynamicsWorld& dynamics) const {
    for (const std::vector<Rigidbody*>* list : {&visit_, &changed_})
        for (Rigidbody* rb : *list)
            if (rb->isKinematic_ && rb->physics_ == &w_ && rb->inWorld_) dynamics.Wake(*rb->body_);
}

void PhysicsWorld::TransformPush::PushStandalone(Collider& c) {
    if (c.isActiveAndEnabled() != c.simulated_) {
        w_.topology_->MarkDirty(c);
        return;
    }
    if (!c.inWorld_) return;
    const int layer = c.gameObject().layer();
    if (layer != c.layer_) {
        c.layer_ = layer;
        w_.topology_->RemoveFromWorld(c);
        w_.topology_->AddToWorld(c);
    }
    if (ChainUnchanged(&c.gameObject(), nullptr, c.syncVersion_, c.syncRevision_)) return;
    const uint64_t version = ChainVersion(&c.gameObject(), nullptr);
    // Moved, or moved under another body (or out from under one).
    if (c.transform().lossyScale() != c.shapeScale_ || w_.topology_->AttachmentChanged(c)) {
        w_.topology_->MarkDirty(c);
        return;
    }
    c.object_->setWorldTransform(ColliderPose(c));
    c.movedStep_ = w_.steps_;
    w_.world_->updateSingleAabb(c.object_.get());
    c.syncVersion_ = version;
    c.syncRevision_ = c.transform().cacheRevision();
}

Vector3 PhysicsWorld::TransformPush::PreStepVelocity(const Rigidbody& rb) const {
    // A body the push left alone was asleep and untouched when the step began (what
    // hit it may have set it going since).
    return rb.pushedStep_ == w_.steps_ ? rb.preStepVelocity_ : Vector3(0.f);
}

} // namespace engine
