#include "engine/physics/TransformWriteBack.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RagdollJoints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TransformPush.h"

namespace engine {

using bullet::ToGlm;
using namespace physics_internal;

void PhysicsWorld::TransformWriteBack::Forget(Rigidbody& rb) { std::erase(awake_, &rb); }

void PhysicsWorld::TransformWriteBack::Clear() {
    awake_.clear();
    slots_.clear();
    taken_.clear();
}

// Only what Bullet moved or may have moved is visited: the bodies awake now (among those
// Bullet's passes visit, read by activation state), those the push visited (awake after
// the last step, moved or told of a change), those listed for the next push and
// those a joint put back on its anchor (asleep, too: Bullet leaves them be). A
// body outside these slept through the step untouched; the one thing that can still move
// it here is the write of a body above it, and that write tells its watcher, which lists
// it. Visits follow the registry's order of bodies (parents before children), as a scan
// of all of them would, so every write and every listing happens in the same order.
void PhysicsWorld::TransformWriteBack::WriteBack() {
    RankBodies();
    awake_.clear();
    size_t first = slots_.size();  // lowest slot taken
    const auto take = [&](Rigidbody* rb) {
        if (rb->physics_ != &w_ || !rb->inWorld_) return;
        Order& at = order_[static_cast<size_t>(rb->id_)];
        if (at.step == w_.steps_) return;
        at.step = w_.steps_;
        slots_[at.rank] = rb;
        taken_[at.rank >> 6] |= uint64_t{1} << (at.rank & 63);
        first = std::min(first, static_cast<size_t>(at.rank));
    };
    const auto& dynamics = static_cast<const DynamicsWorld&>(*w_.world_);
    for (const std::vector<btRigidBody*>* list : {&dynamics.dynamicBodies(), &dynamics.kinematicBodies()})
        for (const btRigidBody* b : *list)
            if (b->isActive() && b->getUserIndex() == kBodyKind) take(static_cast<Rigidbody*>(b->getUserPointer()));
    for (Rigidbody* rb : w_.push_->visited()) take(rb);
    const std::vector<Rigidbody*>& changed = w_.push_->changed();
    for (Rigidbody* rb : changed) take(rb);
    for (Rigidbody* rb : w_.joints_->projected()) take(rb);
    size_t listed = changed.size();
    // By rank, through the marks: a hundred awake bodies among eight hundred.
    for (size_t word = first >> 6; word < taken_.size(); ++word) {
        while (const uint64_t bits = taken_[word]) {
            taken_[word] = bits & (bits - 1);
            const size_t i = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            Rigidbody* rb = slots_[i];
            slots_[i] = nullptr;
            WriteBack(*rb);
            // Bodies below the one just written heard of it; they come later in the order.
            for (; listed < changed.size(); ++listed) take(changed[listed]);
        }
    }
}

// Bullet's own refresh of a body's bounds, done only when they differ from what the
// broadphase holds. One that fell asleep within Bullet's step had them refreshed at its
// start and has not moved since; refreshing equal bounds would still move its entry in
// the broadphase's lists, and so reorder the pairs it finds, which plain Bullet never does.
void PhysicsWorld::TransformWriteBack::RefreshBounds(btRigidBody& b) {
    const btBroadphaseProxy* proxy = b.getBroadphaseHandle();
    if (!proxy) return;
    const btCollisionShape* shape = b.getCollisionShape();
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 mn, mx;
    shape->getAabb(b.getWorldTransform(), mn, mx);
    mn -= threshold;
    mx += threshold;
    if (w_.world_->getDispatchInfo().m_useContinuous && !b.isStaticOrKinematicObject()) {
        btVector3 mn2, mx2;
        shape->getAabb(b.getInterpolationWorldTransform(), mn2, mx2);
        mn.setMin(mn2 - threshold);
        mx.setMax(mx2 + threshold);
    }
    if (mn == proxy->m_aabbMin && mx == proxy->m_aabbMax) return;
    w_.world_->updateSingleAabb(&b);
}

void PhysicsWorld::TransformWriteBack::RankBodies() {
    const auto ids = static_cast<size_t>(w_.registry_->idLimit());
    if (order_.size() < ids) order_.resize(ids);
    if (!rankDirty_) return;
    rankDirty_ = false;
    const std::vector<Rigidbody*>& bodies = w_.registry_->bodies();
    slots_.assign(bodies.size(), nullptr);
    taken_.assign((bodies.size() + 63) / 64, 0);
    for (size_t i = 0; i < bodies.size(); ++i) order_[static_cast<size_t>(bodies[i]->id_)].rank = static_cast<uint32_t>(i);
}

void PhysicsWorld::TransformWriteBack::WriteBack(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    SceneObject& o = rb.gameObject();
    const bool awake = b.isActive();
    const bool wasAwake = rb.wasActive_;
    rb.wasActive_ = awake;
    if (awake) {
        ++w_.stats_.awakeSteps;
        awake_.push_back(&rb);
    } else if (wasAwake) {
        w_.push_->MarkChanged(rb);  // fell asleep: one more visit leaves it listening
    }
    bool write = rb.movedThisStep_;
    rb.movedThisStep_ = false;
    if (!rb.isKinematic_) {
        // Fell asleep: Bullet refreshes only the bounds of what is awake, so bounds that
        // lag a move (put to sleep by game code after one) would stay.
        if (!awake && wasAwake) RefreshBounds(b);
        write = write || awake || wasAwake || b.getUserIndex3() == static_cast<int>(w_.steps_);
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
