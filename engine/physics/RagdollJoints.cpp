#include "engine/physics/RagdollJoints.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BodyRegistry.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void PhysicsWorld::RagdollJoints::Clear() {
    projected_.clear();
    projecting_.clear();
}

// Only bodies with joints, or in a group until now, take part; they are visited in the
// registry's order of bodies, so groups are numbered as a walk over all bodies would number them.
void PhysicsWorld::RagdollJoints::GroupJointedBodies() {
    groupsDirty_ = false;
    std::vector<Rigidbody*>& part = grouping_;
    part.clear();
    for (Rigidbody* rb : w_.registry_->bodies())
        if (!rb->joints_.empty() || rb->jointGroup_ != 0) part.push_back(rb);
    std::vector<int> before(part.size());
    int groupsBefore = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        before[i] = part[i]->jointGroup_;
        groupsBefore = std::max(groupsBefore, before[i]);
        part[i]->jointGroup_ = 0;
    }
    int next = 0;
    std::vector<Rigidbody*> todo;
    for (Rigidbody* first : part) {
        if (first->jointGroup_ != 0 || first->joints_.empty()) continue;
        const int group = ++next;
        first->jointGroup_ = group;
        todo.assign(1, first);
        while (!todo.empty()) {
            Rigidbody* rb = todo.back();
            todo.pop_back();
            for (const CharacterJoint* j : rb->joints_) {
                if (!j->inWorld_) continue;
                for (Rigidbody* other : {j->bodyA_, j->bodyB_}) {
                    if (!other || other->jointGroup_ != 0) continue;
                    other->jointGroup_ = group;
                    todo.push_back(other);
                }
            }
        }
    }
    // A body whose joints are all out of the world is in a group of its own.
    for (Rigidbody* rb : part) {
        bool joined = false;
        for (const CharacterJoint* j : rb->joints_) joined = joined || j->inWorld_;
        if (!joined) rb->jointGroup_ = 0;
    }
    // Bodies of a group that came apart may collide now: the pair filter turned their
    // pairs away, so they need fresh broadphase entries to meet again.
    constexpr int kUnseen = -1;
    std::vector<int> became(static_cast<size_t>(groupsBefore) + 1, kUnseen);
    std::vector<char> split(became.size(), 0);
    bool anySplit = false;
    for (size_t i = 0; i < part.size(); ++i) {
        if (before[i] == 0) continue;
        int& to = became[static_cast<size_t>(before[i])];
        const int now = part[i]->jointGroup_;
        if (to == kUnseen) {
            to = now;
        } else if (to != now || to == 0) {
            split[static_cast<size_t>(before[i])] = 1;
            anySplit = true;
        }
    }
    if (!anySplit) return;
    for (size_t i = 0; i < part.size(); ++i)
        if (split[static_cast<size_t>(before[i])] && part[i]->inWorld_) w_.world_->refreshBroadphaseProxy(part[i]->body_.get());
}

// Most joints of a busy level hold the limbs of living enemies, whose bodies the
// animation moves (kinematic): those never project, and are not visited.
void PhysicsWorld::RagdollJoints::ListProjecting() {
    projectingDirty_ = false;
    projecting_.clear();
    for (CharacterJoint* j : w_.registry_->joints())
        if (j->inWorld_ && j->bodyA_ && !j->bodyA_->isKinematic_) projecting_.push_back(j);
}

void PhysicsWorld::RagdollJoints::ProjectJoints() {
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
        a.setUserIndex3(static_cast<int>(w_.steps_));  // moved in this step, for the write-back
        projected_.push_back(j->bodyA_);
        btTransform t = a.getWorldTransform();
        t.setOrigin(t.getOrigin() + error);
        a.setWorldTransform(t);
        a.setInterpolationWorldTransform(t);
        if (!a.isActive()) w_.world_->updateSingleAabb(&a);  // asleep: Bullet would not refresh it
        // Drop the part of the velocity that keeps pulling away from the anchor.
        const btVector3 n = error / distance;
        const btVector3 relative = a.getLinearVelocity() - (b ? b->getVelocityInLocalPoint(onB - b->getCenterOfMassPosition())
                                                              : btVector3(0, 0, 0));
        const float apart = relative.dot(n);
        if (apart < 0.f) a.setLinearVelocity(a.getLinearVelocity() - n * apart);
    }
}

} // namespace engine
