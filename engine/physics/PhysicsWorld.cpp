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
#include "engine/physics/SweptGap.h"
#include "engine/physics/TreeWalk.h"

namespace engine {

using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using namespace physics_internal;

namespace {

PhysicsWorld* g_current = nullptr;
int g_liveWorlds = 0;  // the compound filters are Bullet globals, shared by every world

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

} // namespace

// ---------------------------------------------------------------------------------
// Pair filter: the layer collision matrix, plus what never touches (two static or
// kinematic bodies, two triggers, a body and its own trigger, a trigger and the bodies
// and colliders of its own object and the objects below it).

struct PhysicsWorld::LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

PhysicsWorld::Side PhysicsWorld::SideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyKind) {
        const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        return {rb->layerBits_, rb, &rb->gameObject(), false, !rb->isKinematic_};
    }
    if (o->getUserIndex() == kColliderKind) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return {1u << c->layer_, c->attached_, &c->gameObject(), c->isTrigger_, false};
    }
    return {};
}

// Whether `o` is `top` or lies below it.
static bool InHierarchy(const SceneObject* o, const SceneObject* top) {
    for (; o; o = o->parent())
        if (o == top) return true;
    return false;
}

bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    const Side sa = SideOf(a), sb = SideOf(b);
    if (sa.body && sa.body == sb.body) return false;
    if (sa.trigger || sb.trigger) {
        if (sa.trigger && sb.trigger) return false;
        if (!sa.body && !sb.body) return false;
        // A trigger never reports what hangs below its own object (a character's
        // trigger and its own limbs): those move with it, and testing them every step
        // is the dearest narrow phase a level has.
        const Side& trigger = sa.trigger ? sa : sb;
        const Side& other = sa.trigger ? sb : sa;
        if (other.object && InHierarchy(other.object, trigger.object)) return false;
    } else if (!sa.dynamic && !sb.dynamic) {
        return false;
    } else if (OneRagdoll(sa, sb)) {
        return false;
    }
    const auto& masks = ProjectSettings::Get().collisionMasks;
    uint32_t reach = 0;
    for (uint32_t bits = sa.layers; bits; bits &= bits - 1) reach |= masks[static_cast<size_t>(__builtin_ctz(bits))];
    return (reach & sb.layers) != 0;
}

bool PhysicsWorld::OneRagdoll(const Side& a, const Side& b) {
    return a.body && b.body && !a.trigger && !b.trigger && a.body->jointGroup_ != 0 &&
           a.body->jointGroup_ == b.body->jointGroup_;
}

// OneRagdoll(SideOf(o), ...) without the rest of the side, for every pair of every step.
int PhysicsWorld::JointGroupOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyKind) return static_cast<const Rigidbody*>(o->getUserPointer())->jointGroup_;
    if (o->getUserIndex() == kColliderKind) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return c->attached_ && !c->isTrigger_ ? c->attached_->jointGroup_ : 0;
    }
    return 0;
}

bool PhysicsWorld::PlacedAndResting(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyKind) {
        const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        // Bullet gives a kinematic body the velocity of its move into this step.
        return rb->isKinematic_ && rb->body_->getLinearVelocity().isZero() && rb->body_->getAngularVelocity().isZero();
    }
    if (o->getUserIndex() == kColliderKind) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return c->physics_ && c->movedStep_ != c->physics_->steps_;
    }
    return false;
}

PhysicsWorld* PhysicsWorld::WorldOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyKind) return static_cast<const Rigidbody*>(o->getUserPointer())->physics_;
    if (o->getUserIndex() == kColliderKind) return static_cast<const Collider*>(o->getUserPointer())->physics_;
    return nullptr;
}

namespace {

std::string ShapeName(const btCollisionShape* s) {
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: return "box";
        case SPHERE_SHAPE_PROXYTYPE: return "sphere";
        case CAPSULE_SHAPE_PROXYTYPE: return "capsule";
        case CONVEX_HULL_SHAPE_PROXYTYPE: return "hull";
        case COMPOUND_SHAPE_PROXYTYPE: return "compound";
        default: return std::to_string(s->getShapeType());
    }
}

std::string LayerNames(uint32_t bits) {
    std::string out;
    for (; bits; bits &= bits - 1) {
        if (!out.empty()) out += '+';
        out += LayerMask::LayerToName(__builtin_ctz(bits));
    }
    return out.empty() ? "-" : out;
}

} // namespace

void PhysicsWorld::CountPair(const btCollisionObject* a, const btCollisionObject* b) {
    const Side sa = SideOf(a), sb = SideOf(b);
    auto side = [](const btCollisionObject* o, const Side& s) {
        std::string kind = s.trigger ? "trigger" : s.dynamic ? "dynamic" : s.body ? "kinematic" : "static";
        return kind + ":" + ShapeName(o->getCollisionShape()) + "(" + LayerNames(s.layers) + ")";
    };
    std::string ka = side(a, sa), kb = side(b, sb);
    if (kb < ka) std::swap(ka, kb);
    auto top = [](const SceneObject* o) {
        while (o && o->parent()) o = o->parent();
        return o;
    };
    const char* together = sa.object && top(sa.object) == top(sb.object) ? " [one tree]" : "";
    ++stats_.pairsByKind[ka + " / " + kb + together];
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsWorld* w = WorldOf(a);
    // A pair that met before its bodies were joined: drop its contacts for good (the
    // filter keeps the pair from forming again).
    if (const int group = JointGroupOf(a); group != 0 && group == JointGroupOf(b)) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    if (pair.m_algorithm && PlacedAndResting(a) && PlacedAndResting(b)) {
        if (w) ++w->stats_.pairsSkipped;
        return;
    }
    if (w && (a->isActive() || b->isActive()) && dispatcher.needsCollision(a, b)) {
        ++w->stats_.pairTests;
        if (w->countPairs_) w->CountPair(a, b);
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Children of compounds carry their own layers.
bool PhysicsWorld::ShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return ProjectSettings::Get().LayersCollide(ca->layer_, cb->layer_);
}

// ---------------------------------------------------------------------------------
// Creation

namespace {

// Bullet sweeps a fast continuous body twice a step: once before the solver, for a
// predictive contact, and again after it, to clamp the motion at the first hit. The
// clamp alone keeps fast bodies from passing through colliders, and the first sweep cost
// as much again (about 6% of the busiest level's work).
//
// The clamp's sweep is Bullet's, but its candidates come from a box query of the swept
// sphere rather than Bullet's ray walk of both trees with the sphere's motion added to
// the ray's width twice; each candidate's own bounds are checked before its time of
// impact is computed. The hits, and so the clamp, are the same.
//
// Most bodies of a busy level are the kinematic limbs of enemies that wait for their
// wave, asleep. Bullet's passes over bodies (kinematic velocities, gravity, the motion
// prediction, the clamp, sleep, forces) and its refresh of the bounds of what is awake
// go over them all each step and leave each exactly as it was. Here they visit only what
// may move: every dynamic body, in Bullet's own order (the clamp's sweeps see the bodies
// moved before them), the kinematic bodies not known to be asleep, and the few other
// objects that may be awake; bounds are refreshed in the order of Bullet's array of
// objects, as each refresh may add pairs at once. Bullet never wakes a kinematic body
// itself; the physics world tells of those it may have woken (Wake). Queries and
// contacts still see everything.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    const std::vector<btRigidBody*>& dynamicBodies() const { return dynamic_; }
    const std::vector<btRigidBody*>& kinematicBodies() const { return kinematic_; }
    std::vector<const btDbvtNode*>& walkStack() { return walk_; }

    // A body in the world that may have been woken: looked at when the next step begins.
    void Wake(btRigidBody& b) { woken_.push_back(&b); }

    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        bodiesStale_ = true;
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        bodiesStale_ = true;
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        bodiesStale_ = true;
    }
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        if (!btRigidBody::upcast(o)) othersStale_ = true;
    }
    void removeCollisionObject(btCollisionObject* o) override {
        if (!btRigidBody::upcast(o)) othersStale_ = true;
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }

    int stepSimulation(btScalar dt, int maxSubSteps, btScalar fixedDt) override {
        if (bodiesStale_) ListBodies();
        if (othersStale_) ListOthers();
        TakeWoken();
        return btDiscreteDynamicsWorld::stepSimulation(dt, maxSubSteps, fixedDt);
    }

    // Bullet's passes, over what may move.
    void applyGravity() override {
        for (btRigidBody* b : dynamic_)
            if (b->isActive()) b->applyGravity();
    }
    void clearForces() override {
        for (btRigidBody* b : dynamic_) b->clearForces();
        for (btRigidBody* b : kinematic_) b->clearForces();
    }
    void synchronizeMotionStates() override {
        for (btRigidBody* b : dynamic_)
            if (b->isActive()) synchronizeSingleMotionState(b);
    }
    void updateAabbs() override {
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

protected:
    void saveKinematicState(btScalar dt) override {
        for (btRigidBody* b : kinematic_)
            if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(dt);
    }
    void predictUnconstraintMotion(btScalar dt) override {
        for (btRigidBody* b : dynamic_) {
            if (b->isStaticOrKinematicObject()) continue;
            b->applyDamping(dt);
            b->predictIntegratedTransform(dt, b->getInterpolationWorldTransform());
        }
    }
    void updateActivationState(btScalar dt) override {
        for (btRigidBody* b : dynamic_) UpdateActivation(*b, dt);
        for (btRigidBody* b : kinematic_) UpdateActivation(*b, dt);
        // Those fallen asleep stay so until woken.
        std::erase_if(kinematic_, [](const btRigidBody* b) { return b->getActivationState() == ISLAND_SLEEPING; });
    }

    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

    void integrateTransforms(btScalar dt) override {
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

private:
    std::vector<btRigidBody*> dynamic_;
    std::vector<btRigidBody*> kinematic_;
    // Objects other than non-static bodies that are awake or may be woken (triggers that
    // ride on bodies); static colliders sleep.
    std::vector<btCollisionObject*> others_;
    std::vector<btRigidBody*> woken_;
    std::vector<uint64_t> marks_;  // by place in Bullet's array of objects
    bool bodiesStale_ = true;      // bodies joined or left since the lists were taken
    bool othersStale_ = true;

    // False when `o` was marked already.
    bool Mark(const btCollisionObject& o) {
        const auto i = static_cast<size_t>(o.getWorldArrayIndex());
        uint64_t& word = marks_[i >> 6];
        const uint64_t bit = uint64_t{1} << (i & 63);
        if (word & bit) return false;
        word |= bit;
        return true;
    }

    // The lists again from Bullet's own, after bodies joined or left.
    void ListBodies() {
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

    void ListOthers() {
        othersStale_ = false;
        others_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!btRigidBody::upcast(o) && (o->isActive() || !o->isStaticObject())) others_.push_back(o);
        }
    }

    // Kinematic bodies woken since the last step join the list, once each.
    void TakeWoken() {
        if (woken_.empty()) return;
        marks_.assign((static_cast<size_t>(m_collisionObjects.size()) + 63) / 64, 0);
        for (const btRigidBody* b : kinematic_) Mark(*b);
        for (btRigidBody* b : woken_) {
            if (!b->isKinematicObject() || b->getActivationState() == ISLAND_SLEEPING || b->getWorldArrayIndex() < 0) continue;
            if (Mark(*b)) kinematic_.push_back(b);
        }
        woken_.clear();
    }

    // Bullet's own step of sleep for one body.
    static void UpdateActivation(btRigidBody& body, btScalar dt) {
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

    std::vector<const btDbvtNode*> walk_;  // WalkStack

    // The fraction of the step's motion at which the body's swept sphere first hits
    // something, or 1.
    btScalar FirstHit(btRigidBody& body, const btVector3& target) {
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
};

} // namespace

physics_internal::MovingBodies physics_internal::Moving(btDiscreteDynamicsWorld& world) {
    const auto& w = static_cast<const DynamicsWorld&>(world);
    return {w.dynamicBodies(), w.kinematicBodies()};
}

std::vector<const btDbvtNode*>& physics_internal::WalkStack(btDiscreteDynamicsWorld& world) {
    return static_cast<DynamicsWorld&>(world).walkStack();
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->getSolverInfo().m_numIterations = ProjectSettings::Get().solverIterations;
    filter_ = std::make_unique<LayerFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dispatcher_->setNearCallback(&PhysicsWorld::NearCallback);
    gravity_ = ProjectSettings::Get().gravity;
    world_->setGravity(ToBt(gravity_));
    // Only what is awake has its bounds refreshed each step: static colliders and sleeping
    // bodies do not move unless moved here, and every move here wakes the body (or
    // refreshes the collider's bounds) itself.
    world_->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &PhysicsWorld::ShapesCollide;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ShapesCollide;
    ++g_liveWorlds;
    g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    Shutdown();
    world_.reset();
    if (--g_liveWorlds == 0) {
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() { return g_current; }

void PhysicsWorld::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Components outlive this point (their objects are destroyed next); they keep
    // their Bullet objects but no longer belong to a simulation.
    for (CharacterJoint* j : joints_) {
        RemoveFromWorld(*j);
        j->physics_ = nullptr;
        j->bodyA_ = j->bodyB_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        RemoveFromWorld(*rb);
        rb->physics_ = nullptr;
        rb->joints_.clear();
    }
    for (Collider* c : standalone_) {
        RemoveFromWorld(*c);
        c->listed_ = false;
    }
    for (Rigidbody* rb : bodies_)
        for (Collider* c : rb->colliders_) c->physics_ = nullptr;
    for (Collider* c : standalone_) c->physics_ = nullptr;
    for (Collider* c : dirtyColliders_) c->physics_ = nullptr;
    joints_.clear();
    bodies_.clear();
    standalone_.clear();
    dirtyBodies_.clear();
    dirtyColliders_.clear();
    dirtyJoints_.clear();
    deferredMoves_.clear();
    awake_.clear();
    changed_.clear();
    visit_.clear();
    slots_.clear();
    taken_.clear();
    projected_.clear();
    projecting_.clear();
    tracker_.Clear();
    pending_.clear();
    receivers_.clear();
    if (g_current == this) g_current = nullptr;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
}

// ---------------------------------------------------------------------------------
// The step

void PhysicsWorld::FixedStep(float dt) {
    if (shutDown_) return;
    ++steps_;
    SyncTopology();
    PushTransforms();
    if (topologyDirty_) {
        SyncTopology();
        for (Rigidbody* rb : deferredMoves_) {
            if (rb->physics_ != this || !rb->inWorld_) continue;
            ApplyPendingMoves(*rb);
            rb->preStepVelocity_ = ToGlm(rb->body_->getLinearVelocity());
        }
    }
    deferredMoves_.clear();
    // Every kinematic body woken here was visited by the push or listed since (what
    // rebuilt it rejoined the world, which Bullet's passes take in anew).
    auto& dynamics = static_cast<DynamicsWorld&>(*world_);
    for (const std::vector<Rigidbody*>* list : {&visit_, &changed_})
        for (Rigidbody* rb : *list)
            if (rb->isKinematic_ && rb->physics_ == this && rb->inWorld_) dynamics.Wake(*rb->body_);
    const double before = ThreadCpuSeconds();
    world_->stepSimulation(dt, 0, dt);
    bulletCpuSeconds_ += ThreadCpuSeconds() - before;
    ProjectJoints();
    WriteBack();
    GatherContacts();
    DispatchContacts();
}

} // namespace engine
