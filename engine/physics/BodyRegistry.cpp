/*
 * Keeps the physics world's lists of bodies, joints and standalone colliders, and ties components
 * to the world as they come and go. Register claims a component by setting physics_ and marks it
 * dirty for TopologyBuilder; Unregister undoes the links at once and clears physics_ last. That
 * pointer is the guard: a claimed component is not registered twice, and one that belongs to
 * another world is left alone. The lists hold raw pointers, so a component must be unregistered,
 * or the registry shut down, before it is destroyed.
 */
#include "engine/physics/BodyRegistry.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RagdollJoints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TopologyBuilder.h"
#include "engine/physics/TransformPush.h"
#include "engine/physics/TransformWriteBack.h"

namespace engine {

using namespace physics_internal;

void PhysicsWorld::BodyRegistry::Register(Rigidbody& rb) {
    if (w_.shutDown_ || rb.physics_) return;
    rb.physics_ = &w_;
    // Bodies and colliders draw from one counter and numbers are not reused, so an id names one
    // registration and stays below idLimit().
    rb.id_ = nextId_++;
    // The null is the motion state: Bullet will not fetch a pose by itself, so it is set by hand
    // below. The empty shape stands in until the body has a compound of its own.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &EmptyShape());
    rb.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rb.body_;
    b.setUserPointer(&rb);
    b.setUserIndex(kBodyKind);
    b.setUserIndex2(rb.id_);
    b.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    const btTransform pose = BodyPose(rb);
    b.setWorldTransform(pose);
    // Bullet stores the interpolation pose separately; without this line it would stay at the pose
    // from construction.
    b.setInterpolationWorldTransform(pose);
    rb.ApplyMassAndFlags();
    rb.ApplyDamping();
    bodies_.push_back(&rb);
    ++bodyEpoch_;
    // The body went to the end of the list, perhaps behind its own children, so parents-first
    // order holds again only after SortBodies.
    orderDirty_ = true;
    w_.writeBack_->Rerank();
    rb.gameObject().SetWatcher(&rb);
    w_.topology_->MarkDirty(rb);
    w_.push_->MarkChanged(rb);
    // Colliders below may belong to the new body now.
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->physics_ == &w_) w_.topology_->MarkDirty(*c);
}

void PhysicsWorld::BodyRegistry::Unregister(Rigidbody& rb) {
    if (rb.physics_ != &w_) return;
    TopologyBuilder& topology = *w_.topology_;
    // A copy, so the loop does not depend on rb.joints_ staying unchanged while joints are taken
    // out.
    const std::vector<CharacterJoint*> joints = rb.joints_;
    for (CharacterJoint* j : joints) {
        topology.RemoveFromWorld(*j);
        if (j->bodyA_ == &rb) j->bodyA_ = nullptr;
        if (j->bodyB_ == &rb) j->bodyB_ = nullptr;
        w_.joints_->ListAgain();
        j->framesSet_ = false;  // its frames were kept against the body that is gone
        if (Live(j)) topology.MarkDirty(*j);
    }
    rb.joints_.clear();
    topology.RemoveFromWorld(rb);
    // The shape is swapped before the compound is released; the other way round, the Bullet body
    // would point at a freed shape.
    rb.body_->setCollisionShape(&EmptyShape());
    rb.compound_.reset();
    // Its colliders (and triggers) look for another body.
    std::vector<Collider*> orphans = rb.colliders_;
    // Triggers attached to this body have Bullet objects of their own and are found here rather
    // than in colliders_.
    for (Collider* c : standalone_)
        if (c->attached_ == &rb) orphans.push_back(c);
    rb.colliders_.clear();
    rb.parts_.clear();
    for (Collider* c : orphans) {
        // The first visit clears attached_, so a collider gathered from both lists is handled
        // once.
        if (c->attached_ != &rb) continue;
        c->attached_ = nullptr;
        c->inShape_ = false;
        if (c->physics_ == &w_ && !c->IsDestroying()) topology.MarkDirty(*c);
    }
    std::erase(bodies_, &rb);
    ++bodyEpoch_;
    w_.writeBack_->Rerank();
    topology.Forget(rb);
    w_.push_->Forget(rb);
    w_.writeBack_->Forget(rb);
    // Another component may have become the watcher since, and must keep its place.
    if (rb.gameObject().watcher() == &rb) rb.gameObject().SetWatcher(nullptr);
    rb.physics_ = nullptr;
}

void PhysicsWorld::BodyRegistry::Register(Collider& c) {
    if (w_.shutDown_ || c.physics_) return;
    c.physics_ = &w_;
    c.id_ = nextId_++;
    c.layer_ = c.gameObject().layer();
    w_.topology_->MarkDirty(c);
}

void PhysicsWorld::BodyRegistry::Unregister(Collider& c) {
    if (c.physics_ != &w_) return;
    w_.topology_->Detach(c);
    if (c.gameObject().watcher() == &c) c.gameObject().SetWatcher(nullptr);
    w_.topology_->Forget(c);
    c.physics_ = nullptr;
}

void PhysicsWorld::BodyRegistry::Register(CharacterJoint& j) {
    if (w_.shutDown_ || j.physics_) return;
    j.physics_ = &w_;
    joints_.push_back(&j);
    orderDirty_ = true;
    w_.joints_->ListAgain();
    w_.topology_->MarkDirty(j);
}

void PhysicsWorld::BodyRegistry::Unregister(CharacterJoint& j) {
    if (j.physics_ != &w_) return;
    w_.topology_->RemoveFromWorld(j);
    // Both bodies drop the joint, or a later Unregister of either would reach it through a stale
    // pointer. A missing end is skipped.
    for (Rigidbody* rb : {j.bodyA_, j.bodyB_})
        if (rb) std::erase(rb->joints_, &j);
    j.bodyA_ = j.bodyB_ = nullptr;
    std::erase(joints_, &j);
    w_.topology_->Forget(j);
    w_.joints_->ListAgain();
    j.physics_ = nullptr;
}

// Components outlive this point (their objects are destroyed next); they keep their
// Bullet objects but no longer belong to a simulation.
void PhysicsWorld::BodyRegistry::Shutdown() {
    TopologyBuilder& topology = *w_.topology_;
    // Joints leave before bodies, since a Bullet constraint refers to the bodies it connects.
    for (CharacterJoint* j : joints_) {
        topology.RemoveFromWorld(*j);
        j->physics_ = nullptr;
        j->bodyA_ = j->bodyB_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        topology.RemoveFromWorld(*rb);
        rb->physics_ = nullptr;
        rb->joints_.clear();
    }
    for (Collider* c : standalone_) {
        topology.RemoveFromWorld(*c);
        c->listed_ = false;
    }
    // Colliders built into a body's shape are not in standalone_, so they are reached through
    // their body. This has to run before the lists are cleared.
    for (Rigidbody* rb : bodies_)
        for (Collider* c : rb->colliders_) c->physics_ = nullptr;
    for (Collider* c : standalone_) c->physics_ = nullptr;
    joints_.clear();
    bodies_.clear();
    standalone_.clear();
}

void PhysicsWorld::BodyRegistry::List(Collider& c) {
    // Does not look for the collider first, so callers list it once; listed_ lets Unlist return
    // early for one that is not there.
    standalone_.push_back(&c);
    c.listed_ = true;
}

void PhysicsWorld::BodyRegistry::Unlist(Collider& c) {
    if (!c.listed_) return;
    std::erase(standalone_, &c);
    c.listed_ = false;
}

void PhysicsWorld::BodyRegistry::SortBodies() {
    // Depths are stored first so that the comparison only reads them. The sort is stable: bodies
    // A, B, C, D at depths 2, 0, 1, 0 become B, D, C, A, with B and D still in their earlier
    // order.
    for (Rigidbody* rb : bodies_) rb->depth_ = Depth(&rb->gameObject());
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
    // Each joint's depth once, not twice per comparison.
    std::vector<std::pair<int, CharacterJoint*>> byDepth;
    byDepth.reserve(joints_.size());
    for (CharacterJoint* j : joints_) byDepth.emplace_back(Depth(&j->gameObject()), j);
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < byDepth.size(); ++i) joints_[i] = byDepth[i].second;
    orderDirty_ = false;
    w_.joints_->ListAgain();
    w_.writeBack_->Rerank();
}

} // namespace engine
