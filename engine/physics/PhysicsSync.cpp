#include "engine/physics/PhysicsWorld.h"


#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <ctime>
#include <limits>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using namespace physics_internal;

// Keeping Bullet and the transforms in step: poses pushed in before a step, written back
// after it.

// ---------------------------------------------------------------------------------
// Poses

btTransform PhysicsWorld::BodyPose(const Rigidbody& rb) {
    const Transform& t = rb.transform();
    const Quaternion q = t.rotation();
    return Pose(t.position() + q * rb.centerOfMass_, q);
}

btTransform PhysicsWorld::ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return Pose(t.TransformPoint(c.ShapeOrigin()), t.rotation());
}

// A body asleep that nothing touched keeps its pose, activity, layers and shape: the
// push visits only the bodies awake after the last step and those whose objects told of
// a change (SceneObjectWatcher) or that game code woke, moved or set going since.
void PhysicsWorld::PushTransforms() {
    visit_.clear();
    for (Rigidbody* rb : awake_) {
        rb->pushedStep_ = steps_;
        visit_.push_back(rb);
    }
    for (Rigidbody* rb : changed_) {
        rb->changed_ = false;
        if (rb->pushedStep_ == steps_) continue;
        rb->pushedStep_ = steps_;
        visit_.push_back(rb);
    }
    changed_.clear();
    stats_.bodySteps += static_cast<long>(bodies_.size());
    stats_.bodiesPushed += static_cast<long>(visit_.size());
    // A push may unregister a body only through destruction, which never runs here; it
    // may list bodies as changed again, for the next step.
    for (Rigidbody* rb : visit_)
        if (!PushBody(*rb)) deferredMoves_.push_back(rb);
    // A static collider or trigger that watches its own object was told of every change
    // since its last visit; one that was told of none is where its last visit left it.
    // Another watcher (a body on the same object) takes its place: then it is visited
    // each step.
    for (Collider* c : standalone_) {
        if (c->quiet_ && c->gameObject().watcher() == c) continue;
        PushStandalone(*c);
        Quieten(*c);
    }
}

void PhysicsWorld::Quieten(Collider& c) {
    SceneObject& o = c.gameObject();
    if (!c.listed_ || c.dirty_ || (o.watcher() && o.watcher() != &c)) return;
    o.SetWatcher(&c);
    // Told once until read again: read placement and activity, so the next change tells.
    o.activeInHierarchy();
    c.transform().localToWorldMatrix();
    c.quiet_ = true;
}

// False when the body must be rebuilt first.
bool PhysicsWorld::PushBody(Rigidbody& rb) {
    SceneObject& o = rb.gameObject();
    if (o.activeInHierarchy() != rb.simulated_) {
        MarkDirty(rb);
        return false;
    }
    if (!rb.simulated_ || !rb.inWorld_) return true;
    btRigidBody& b = *rb.body_;
    const bool settled = rb.isKinematic_ || !b.isActive();
    bool layersChanged = false;
    if (rb.singlePartOnSelf_) {
        Collider& c = *rb.parts_[0];
        if (!c.enabled()) {
            MarkDirty(rb);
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
                MarkDirty(rb);
                return false;
            }
            if (!wanted) continue;
            // Read now, so the next change below tells the body again (see below).
            if (settled) c->transform().localToWorldMatrix();
            // Colliders below the body that moved against it reshape it.
            if (&c->gameObject() != &o && !ChainUnchanged(&c->gameObject(), &o, c->syncVersion_, c->syncRevision_)) {
                MarkDirty(rb);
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
            MarkDirty(rb);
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
    if (layersChanged) Readd(rb);
    rb.preStepVelocity_ = ToGlm(b.getLinearVelocity());
    return true;
}

void PhysicsWorld::ApplyPendingMoves(Rigidbody& rb) {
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

void PhysicsWorld::PushStandalone(Collider& c) {
    if (c.isActiveAndEnabled() != c.simulated_) {
        MarkDirty(c);
        return;
    }
    if (!c.inWorld_) return;
    const int layer = c.gameObject().layer();
    if (layer != c.layer_) {
        c.layer_ = layer;
        RemoveFromWorld(c);
        AddToWorld(c);
    }
    if (ChainUnchanged(&c.gameObject(), nullptr, c.syncVersion_, c.syncRevision_)) return;
    const uint64_t version = ChainVersion(&c.gameObject(), nullptr);
    // Moved, or moved under another body (or out from under one).
    if (c.transform().lossyScale() != c.shapeScale_ || AttachmentChanged(c)) {
        MarkDirty(c);
        return;
    }
    c.object_->setWorldTransform(ColliderPose(c));
    c.movedStep_ = steps_;
    world_->updateSingleAabb(c.object_.get());
    c.syncVersion_ = version;
    c.syncRevision_ = c.transform().cacheRevision();
}

// Most joints of a busy level hold the limbs of living enemies, whose bodies the
// animation moves (kinematic): those never project, and are not visited.
void PhysicsWorld::ListProjecting() {
    projectingDirty_ = false;
    projecting_.clear();
    for (CharacterJoint* j : joints_)
        if (j->inWorld_ && j->bodyA_ && !j->bodyA_->isKinematic_) projecting_.push_back(j);
}

void PhysicsWorld::ProjectJoints() {
    projected_.clear();
    if (projectingDirty_) ListProjecting();
    for (CharacterJoint* j : projecting_) {
        if (!j->inWorld_ || !j->enableProjection_ || !j->bodyA_ || j->bodyA_->isKinematic_) continue;
        btRigidBody& a = *j->bodyA_->body_;
        const btRigidBody* b = j->bodyB_ ? j->bodyB_->body_.get() : nullptr;
        const btVector3 onA = a.getWorldTransform() * j->constraint_->getAFrame().getOrigin();
        const btVector3 onB = b ? b->getWorldTransform() * j->constraint_->getBFrame().getOrigin()
                                : j->constraint_->getBFrame().getOrigin();
        const btVector3 error = onB - onA;
        const float distance = error.length();
        if (distance <= std::max(j->projectionDistance_, 0.f) || distance <= 1e-6f) continue;
        a.setUserIndex3(static_cast<int>(steps_));  // moved in this step, for the write-back
        projected_.push_back(j->bodyA_);
        btTransform t = a.getWorldTransform();
        t.setOrigin(t.getOrigin() + error);
        a.setWorldTransform(t);
        a.setInterpolationWorldTransform(t);
        if (!a.isActive()) world_->updateSingleAabb(&a);  // asleep: Bullet would not refresh it
        // Drop the part of the velocity that keeps pulling away from the anchor.
        const btVector3 n = error / distance;
        const btVector3 relative = a.getLinearVelocity() - (b ? b->getVelocityInLocalPoint(onB - b->getCenterOfMassPosition())
                                                              : btVector3(0, 0, 0));
        const float apart = relative.dot(n);
        if (apart < 0.f) a.setLinearVelocity(a.getLinearVelocity() - n * apart);
    }
}

Vector3 PhysicsWorld::PreStepVelocity(const Rigidbody& rb) const {
    // A body the push left alone was asleep and untouched when the step began (what
    // hit it may have set it going since).
    return rb.pushedStep_ == steps_ ? rb.preStepVelocity_ : Vector3(0.f);
}

// Only what Bullet moved or may have moved is visited: the bodies awake now (among those
// Bullet's passes visit, read by activation state), those the push visited (awake after
// the last step, moved or told of a change), those listed for the next push and
// those a joint put back on its anchor (asleep, too: Bullet leaves them be). A
// body outside these slept through the step untouched; the one thing that can still move
// it here is the write of a body above it, and that write tells its watcher, which lists
// it. Visits follow the order of bodies_ (parents before children), as a scan of all of
// them would, so every write and every listing happens in the same order.
void PhysicsWorld::WriteBack() {
    RankBodies();
    awake_.clear();
    size_t first = slots_.size();  // lowest slot taken
    const auto take = [&](Rigidbody* rb) {
        if (rb->physics_ != this || !rb->inWorld_) return;
        Order& at = order_[static_cast<size_t>(rb->id_)];
        if (at.step == steps_) return;
        at.step = steps_;
        slots_[at.rank] = rb;
        taken_[at.rank >> 6] |= uint64_t{1} << (at.rank & 63);
        first = std::min(first, static_cast<size_t>(at.rank));
    };
    const MovingBodies moving = Moving(*world_);
    for (const std::vector<btRigidBody*>* list : {&moving.dynamic, &moving.kinematic})
        for (const btRigidBody* b : *list)
            if (b->isActive() && b->getUserIndex() == kBodyKind) take(static_cast<Rigidbody*>(b->getUserPointer()));
    for (Rigidbody* rb : visit_) take(rb);
    for (Rigidbody* rb : changed_) take(rb);
    for (Rigidbody* rb : projected_) take(rb);
    size_t listed = changed_.size();
    // By rank, through the marks: a hundred awake bodies among eight hundred.
    for (size_t word = first >> 6; word < taken_.size(); ++word) {
        while (const uint64_t bits = taken_[word]) {
            taken_[word] = bits & (bits - 1);
            const size_t i = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            Rigidbody* rb = slots_[i];
            slots_[i] = nullptr;
            WriteBack(*rb);
            // Bodies below the one just written heard of it; they come later in the order.
            for (; listed < changed_.size(); ++listed) take(changed_[listed]);
        }
    }
}

// Bullet's own refresh of a body's bounds, done only when they differ from what the
// broadphase holds. One that fell asleep within Bullet's step had them refreshed at its
// start and has not moved since; refreshing equal bounds would still move its entry in
// the broadphase's lists, and so reorder the pairs it finds, which plain Bullet never does.
void PhysicsWorld::RefreshBounds(btRigidBody& b) {
    const btBroadphaseProxy* proxy = b.getBroadphaseHandle();
    if (!proxy) return;
    const btCollisionShape* shape = b.getCollisionShape();
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 mn, mx;
    shape->getAabb(b.getWorldTransform(), mn, mx);
    mn -= threshold;
    mx += threshold;
    if (world_->getDispatchInfo().m_useContinuous && !b.isStaticOrKinematicObject()) {
        btVector3 mn2, mx2;
        shape->getAabb(b.getInterpolationWorldTransform(), mn2, mx2);
        mn.setMin(mn2 - threshold);
        mx.setMax(mx2 + threshold);
    }
    if (mn == proxy->m_aabbMin && mx == proxy->m_aabbMax) return;
    world_->updateSingleAabb(&b);
}

void PhysicsWorld::RankBodies() {
    if (order_.size() < static_cast<size_t>(nextId_)) order_.resize(static_cast<size_t>(nextId_));
    if (!rankDirty_) return;
    rankDirty_ = false;
    slots_.assign(bodies_.size(), nullptr);
    taken_.assign((bodies_.size() + 63) / 64, 0);
    for (size_t i = 0; i < bodies_.size(); ++i) order_[static_cast<size_t>(bodies_[i]->id_)].rank = static_cast<uint32_t>(i);
}

void PhysicsWorld::WriteBack(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    SceneObject& o = rb.gameObject();
    const bool awake = b.isActive();
    const bool wasAwake = rb.wasActive_;
    rb.wasActive_ = awake;
    if (awake) {
        ++stats_.awakeSteps;
        awake_.push_back(&rb);
    } else if (wasAwake) {
        MarkChanged(rb);  // fell asleep: one more visit leaves it listening
    }
    bool write = rb.movedThisStep_;
    rb.movedThisStep_ = false;
    if (!rb.isKinematic_) {
        // Fell asleep: Bullet refreshes only the bounds of what is awake, so bounds that
        // lag a move (put to sleep by game code after one) would stay.
        if (!awake && wasAwake) RefreshBounds(b);
        write = write || awake || wasAwake || b.getUserIndex3() == static_cast<int>(steps_);
        // A body below another keeps its own pose when the one above moves.
        if (!write && rb.depth_ > 0) write = !ChainUnchanged(&o, nullptr, rb.syncVersion_, rb.syncRevision_);
    }
    if (!write) return;
    const btTransform& pose = b.getWorldTransform();
    const Quaternion q = ToGlm(pose.getRotation());
    Vector3 p = ToGlm(pose.getOrigin());
    if (rb.centerOfMass_ != Vector3(0.f)) p -= q * rb.centerOfMass_;
    o.transform().SetPositionAndRotation(p, q);
    rb.syncVersion_ = ChainVersion(&o, nullptr);
    rb.syncRevision_ = 0;
}

} // namespace engine
