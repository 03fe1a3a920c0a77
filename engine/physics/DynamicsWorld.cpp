#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/SweptGap.h"
#include "engine/physics/TreeWalk.h"

namespace engine::physics_internal {

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    bodiesStale_ = true;
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    bodiesStale_ = true;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    bodiesStale_ = true;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    if (!btRigidBody::upcast(o)) othersStale_ = true;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
    if (!btRigidBody::upcast(o)) othersStale_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

int DynamicsWorld::stepSimulation(btScalar dt, int maxSubSteps, btScalar fixedDt) {
    if (bodiesStale_) ListBodies();
    if (othersStale_) ListOthers();
    TakeWoken();
    return btDiscreteDynamicsWorld::stepSimulation(dt, maxSubSteps, fixedDt);
}

void DynamicsWorld::applyGravity() {
    for (btRigidBody* b : dynamic_)
        if (b->isActive()) b->applyGravity();
}

void DynamicsWorld::clearForces() {
    for (btRigidBody* b : dynamic_) b->clearForces();
    for (btRigidBody* b : kinematic_) b->clearForces();
}

void DynamicsWorld::synchronizeMotionStates() {
    for (btRigidBody* b : dynamic_)
        if (b->isActive()) synchronizeSingleMotionState(b);
}

void DynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    marks_.assign((static_cast<size_t>(m_collisionObjects.size()) + 63) / 64, 0);
    for (const auto* list : {&dynamic_, &kinematic_})
        for (btRigidBody* b : *list)
            if (b->isActive()) Mark(*b);
    for (btCollisionObject* o : others_)
        if (o->isActive()) Mark(*o);
    for (size_t word = 0; word < marks_.size(); ++word)
        for (uint64_t bits = marks_[word]; bits; bits &= bits - 1)
            updateSingleAabb(m_collisionObjects[static_cast<int>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)))]);
}

void DynamicsWorld::saveKinematicState(btScalar dt) {
    for (btRigidBody* b : kinematic_)
        if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(dt);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
    for (btRigidBody* b : dynamic_) {
        if (b->isStaticOrKinematicObject()) continue;
        b->applyDamping(dt);
        b->predictIntegratedTransform(dt, b->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::updateActivationState(btScalar dt) {
    for (btRigidBody* b : dynamic_) UpdateActivation(*b, dt);
    for (btRigidBody* b : kinematic_) UpdateActivation(*b, dt);
    // Those fallen asleep stay so until woken.
    std::erase_if(kinematic_, [](const btRigidBody* b) { return b->getActivationState() == ISLAND_SLEEPING; });
}

void DynamicsWorld::integrateTransforms(btScalar dt) {
    btTransform predicted;
    for (btRigidBody* b : kinematic_) b->setHitFraction(1.f);
    for (btRigidBody* b : dynamic_) {
        btRigidBody& body = *b;
        body.setHitFraction(1.f);
        if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
        body.predictIntegratedTransform(dt, predicted);
        const btScalar threshold2 = body.getCcdSquareMotionThreshold();
        const btScalar motion2 = (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
        if (getDispatchInfo().m_useContinuous && threshold2 > 0.f && threshold2 < motion2 &&
            body.getCollisionShape()->isConvex()) {
            const btScalar hit = FirstHit(body, predicted.getOrigin());
            if (hit < 1.f) {
                body.setHitFraction(hit);
                body.predictIntegratedTransform(dt * hit, predicted);
                body.setHitFraction(0.f);
            }
        }
        body.proceedToTransform(predicted);
    }
}

bool DynamicsWorld::Mark(const btCollisionObject& o) {
    const auto i = static_cast<size_t>(o.getWorldArrayIndex());
    uint64_t& word = marks_[i >> 6];
    const uint64_t bit = uint64_t{1} << (i & 63);
    if (word & bit) return false;
    word |= bit;
    return true;
}

void DynamicsWorld::ListBodies() {
    bodiesStale_ = false;
    dynamic_.clear();
    kinematic_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!b->isKinematicObject())
            dynamic_.push_back(b);
        else if (b->getActivationState() != ISLAND_SLEEPING)
            kinematic_.push_back(b);
    }
}

void DynamicsWorld::ListOthers() {
    othersStale_ = false;
    others_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!btRigidBody::upcast(o) && (o->isActive() || !o->isStaticObject())) others_.push_back(o);
    }
}

void DynamicsWorld::TakeWoken() {
    if (woken_.empty()) return;
    marks_.assign((static_cast<size_t>(m_collisionObjects.size()) + 63) / 64, 0);
    for (const btRigidBody* b : kinematic_) Mark(*b);
    for (btRigidBody* b : woken_) {
        if (!b->isKinematicObject() || b->getActivationState() == ISLAND_SLEEPING || b->getWorldArrayIndex() < 0) continue;
        if (Mark(*b)) kinematic_.push_back(b);
    }
    woken_.clear();
}

void DynamicsWorld::UpdateActivation(btRigidBody& body, btScalar dt) {
    body.updateDeactivation(dt);
    if (body.wantsSleeping()) {
        if (body.isStaticOrKinematicObject()) {
            body.setActivationState(ISLAND_SLEEPING);
        } else {
            if (body.getActivationState() == ACTIVE_TAG) body.setActivationState(WANTS_DEACTIVATION);
            if (body.getActivationState() == ISLAND_SLEEPING) {
                body.setAngularVelocity(btVector3(0, 0, 0));
                body.setLinearVelocity(btVector3(0, 0, 0));
            }
        }
    } else if (body.getActivationState() != DISABLE_DEACTIVATION) {
        body.setActivationState(ACTIVE_TAG);
    }
}

namespace {

// Bullet's rules for what stops a swept body: anything else that collides with it and
// has a contact response, hit while moving towards it (a small allowed penetration
// aside).
struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(btCollisionWorld& w, btRigidBody& me, const btTransform& from, const btTransform& to,
          const physics_internal::Probe& probe, const btVector3& lo, const btVector3& hi)
        : ClosestConvexResultCallback(from.getOrigin(), to.getOrigin()), world(w), me(me), from(from), to(to),
          probe(probe), lo(lo), hi(hi), meProxy(me.getBroadphaseHandle()),
          filter(w.getPairCache()->getOverlapFilterCallback()) {
        m_collisionFilterGroup = meProxy->m_collisionFilterGroup;
        m_collisionFilterMask = meProxy->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &me && ClosestConvexResultCallback::needsCollision(proxy) && Pairs(proxy, other);
    }

    // The rest of needsCollision past the filter bits: the pair cache's own test as it
    // runs with a filter (the same for every leaf of the sweep), then the dispatcher's.
    bool Pairs(btBroadphaseProxy* proxy, const btCollisionObject* other) const {
        if (filter && !filter->needBroadphaseCollision(proxy, meProxy)) return false;
        btDispatcher* d = world.getDispatcher();
        return d->needsCollision(&me, other) && d->needsResponse(&me, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitCollisionObject == &me || !r.m_hitCollisionObject->hasContactResponse()) return 1.f;
        if (r.m_hitNormalLocal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1.f;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    void Process(const btDbvtNode* leaf) {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The body itself and what its filter bits leave out cost a few loads; the
        // shape's bounds and the pair's rules come after.
        if (other == &me || !ClosestConvexResultCallback::needsCollision(proxy)) return;
        // Leaves are padded, so a shape's own bounds rule out most of them at once: the
        // proxy's for what does not move here, fresh ones for a body this loop has moved.
        // Fresh bounds cost more than the pair's rules, which turn away most of the
        // bodies met here (a ragdoll's own limbs), so those come first for a body.
        const btTransform& at = other->getWorldTransform();
        btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
        const bool moved = !other->isStaticOrKinematicObject();
        if (moved) {
            if (!Pairs(proxy, other)) return;
            other->getCollisionShape()->getAabb(at, min, max);
        }
        if (!TestAabbAgainstAabb2(lo, hi, min, max) || (!moved && !Pairs(proxy, other))) return;
        // A shape the sphere plainly passes clear of cannot stop it; the close calls are
        // left to Bullet's time of impact.
        if (physics_internal::Gap(other->getCollisionShape(), at, probe) >
            physics_internal::kImpactTolerance + physics_internal::Band(at, probe))
            return;
        // The time of impact is cast with no allowance, as Bullet's clamp does; the
        // allowance only excuses grazing hits in addSingleResult.
        btCollisionWorld::objectQuerySingle(&probe.sphere, from, to, other, other->getCollisionShape(), at, *this,
                                            0.f);
    }

    btCollisionWorld& world;
    btRigidBody& me;
    const btTransform& from;
    const btTransform& to;
    const physics_internal::Probe& probe;
    btVector3 lo, hi;
    btBroadphaseProxy* meProxy;
    btOverlapFilterCallback* filter;
    btScalar allowedPenetration = 0.f;
};

} // namespace

btScalar DynamicsWorld::FirstHit(btRigidBody& body, const btVector3& target) {
    const btTransform& from = body.getWorldTransform();
    const btTransform to(from.getBasis(), target);
    const btScalar r = body.getCcdSweptSphereRadius();
    const physics_internal::Probe probe(from.getOrigin(), target, r);
    // A touch within the contact threshold of a shape's bounds still counts as a hit.
    const btVector3 pad(r + gContactBreakingThreshold, r + gContactBreakingThreshold, r + gContactBreakingThreshold);
    btVector3 lo = from.getOrigin(), hi = from.getOrigin();
    lo.setMin(target);
    hi.setMax(target);
    Sweep sweep(*this, body, from, to, probe, lo - pad, hi + pad);
    sweep.allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
    const btDbvtVolume box = btDbvtVolume::FromMM(sweep.lo, sweep.hi);
    auto* broadphase = static_cast<btDbvtBroadphase*>(getBroadphase());
    // Once a hit at the very start leaves nothing to find, the walk stops.
    for (const btDbvt& tree : broadphase->m_sets)
        if (physics_internal::LeavesTouching(tree, box, walk_, [&](const btDbvtNode* leaf) {
                sweep.Process(leaf);
                return sweep.m_closestHitFraction == 0.f;
            }))
            break;
    return sweep.hasHit() ? sweep.m_closestHitFraction : 1.f;
}

std::vector<const btDbvtNode*>& WalkStack(btDiscreteDynamicsWorld& world) {
    return static_cast<DynamicsWorld&>(world).walkStack();
}

} // namespace engine::physics_internal
