/*
 * Runs one physics world as a thin coordinator: it builds Bullet's objects and the helper parts,
 * then hands nearly all work to those parts, which reach each other through this object.
 * Components report joins, leaves and changes; the parts hold these until a fixed step or a
 * topology sync applies them. A step brings Bullet up to date, advances it, corrects and writes
 * back poses, and then makes contact calls. The static helpers at the end turn components into
 * Bullet poses and Bullet objects back into colliders by means of their user index and pointer.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <ctime>
#include <mutex>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldLocal.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDispatch.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PairRules.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RagdollJoints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TopologyBuilder.h"
#include "engine/physics/TransformPush.h"
#include "engine/physics/TransformWriteBack.h"

namespace engine {

using bullet::Pose;
using bullet::ToBt;
using namespace physics_internal;

namespace {

// The active world's physics (each world makes its own).
WorldPointer<PhysicsWorld> currentPhysics;
// The compound filters are Bullet globals, shared by every physics world of the process:
// set as the first one starts and cleared as the last one ends, never while any steps.
std::mutex compoundFilterMutex;
int liveWorlds = 0;

// Reads the calling thread's CPU clock, so time spent waiting or on other threads is not counted.
// Only differences are meaningful: 2 s and 500,000,000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

} // namespace

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->getSolverInfo().m_numIterations = ProjectSettings::Get().solverIterations;
    filter_ = PairRules::MakeFilter();
    // The pair cache keeps a raw pointer, so filter_ has to outlive its use by the Bullet world.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dispatcher_->setNearCallback(&PairRules::NearCallback);
    gravity_ = ProjectSettings::Get().gravity;
    world_->setGravity(ToBt(gravity_));
    // Only what is awake has its bounds refreshed each step: static colliders and sleeping
    // bodies do not move unless moved here, and every move here wakes the body (or
    // refreshes the collider's bounds) itself.
    world_->setForceUpdateAllAabbs(false);
    {
        const std::lock_guard<std::mutex> lock(compoundFilterMutex);
        // The count is tested before it is raised: only the step from 0 to 1 installs the filters.
        if (liveWorlds++ == 0) {
            gCompoundChildShapePairCallback = &PairRules::ShapesCollide;
            gCompoundCompoundChildShapePairCallback = &PairRules::ShapesCollide;
        }
    }
    // The parts receive a world still under construction: Bullet's side is ready here, but parts
    // created further down are still null.
    registry_ = std::make_unique<BodyRegistry>(*this);
    topology_ = std::make_unique<TopologyBuilder>(*this);
    push_ = std::make_unique<TransformPush>(*this);
    joints_ = std::make_unique<RagdollJoints>(*this);
    writeBack_ = std::make_unique<TransformWriteBack>(*this);
    contacts_ = std::make_unique<ContactDispatch>(*this);
    if (!currentPhysics) currentPhysics = this;  // the world's first is its physics
}

PhysicsWorld::~PhysicsWorld() {
    Shutdown();
    // Bullet's world goes first because it holds raw pointers to the dispatcher, broadphase and
    // solver. Left to member order, filter_ and the parts would be destroyed before it.
    world_.reset();
    const std::lock_guard<std::mutex> lock(compoundFilterMutex);
    if (--liveWorlds == 0) {
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() { return currentPhysics; }

void PhysicsWorld::Shutdown() {
    if (shutDown_) return;
    // Set before the parts are cleared, so a repeated or nested call returns at once, as does any
    // later FixedStep.
    shutDown_ = true;
    registry_->Shutdown();
    topology_->Clear();
    push_->Clear();
    writeBack_->Clear();
    joints_->Clear();
    contacts_->Clear();
    // A world that never became current must leave the other one's pointer alone.
    if (currentPhysics == this) currentPhysics = nullptr;
}

// Both copies change together: gravity() answers from gravity_, while the simulation uses
// Bullet's.
void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
}

// ---------------------------------------------------------------------------------
// The step, in the order of the class comment

void PhysicsWorld::FixedStep(float dt) {
    if (shutDown_) return;
    // Raised before any work, so the first step is number 1. The joint projection stamps moved
    // bodies with this number for the write-back, so it must stay constant through the step.
    ++steps_;
    topology_->Sync();
    push_->Push();
    // A body the push found to rebuild is rebuilt now, and then makes its moves.
    if (topology_->dirty()) {
        topology_->Sync();
        push_->ApplyDeferredMoves();
    }
    // Runs even without a rebuild, so no deferred move carries over into a later step.
    push_->DropDeferredMoves();
    push_->WakeKinematic(static_cast<DynamicsWorld&>(*world_));
    const double before = ThreadCpuSeconds();
    // Zero substeps turns off Bullet's own time accumulator, so it advances once by dt and does
    // not interpolate.
    world_->stepSimulation(dt, 0, dt);
    bulletCpuSeconds_ += ThreadCpuSeconds() - before;
    // Projection comes before the write-back so that transforms receive the corrected poses.
    joints_->ProjectJoints();
    writeBack_->WriteBack();
    contacts_->Gather();
    contacts_->Dispatch();
}

void PhysicsWorld::SyncTopology() { topology_->Sync(); }

// ---------------------------------------------------------------------------------
// Registration, from the components

void PhysicsWorld::Register(Rigidbody& rb) { registry_->Register(rb); }
void PhysicsWorld::Unregister(Rigidbody& rb) { registry_->Unregister(rb); }
void PhysicsWorld::MarkDirty(Rigidbody& rb) { topology_->MarkDirty(rb); }
// Unlike MarkDirty, which goes to the topology builder, this goes to the transform push.
void PhysicsWorld::MarkChanged(Rigidbody& rb) { push_->MarkChanged(rb); }
void PhysicsWorld::Register(Collider& c) { registry_->Register(c); }
void PhysicsWorld::Unregister(Collider& c) { registry_->Unregister(c); }
void PhysicsWorld::MarkDirty(Collider& c) { topology_->MarkDirty(c); }
void PhysicsWorld::Register(CharacterJoint& j) { registry_->Register(j); }
void PhysicsWorld::Unregister(CharacterJoint& j) { registry_->Unregister(j); }
void PhysicsWorld::MarkDirty(CharacterJoint& j) { topology_->MarkDirty(j); }
void PhysicsWorld::Readd(Rigidbody& rb) { topology_->Readd(rb); }

Rigidbody* PhysicsWorld::NearestBody(const Collider& c) {
    // The search starts at the collider's own object. A Rigidbody without a physics world is
    // passed over, so a registered one further up can still be found.
    for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->physics_) return rb;
    return nullptr;
}

// ---------------------------------------------------------------------------------
// Poses, and what Bullet's objects stand for

btTransform PhysicsWorld::BodyPose(const Rigidbody& rb) {
    // The offset is turned by the body's rotation before it is added. At position (0, 1, 0),
    // turned 180 degrees about z, a centre of mass of (0, 0.5, 0) gives the origin (0, 0.5, 0).
    const Transform& t = rb.transform();
    const Quaternion q = t.rotation();
    return Pose(t.position() + q * rb.centerOfMass_, q);
}

btTransform PhysicsWorld::ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return Pose(t.TransformPoint(c.ShapeOrigin()), t.rotation());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    // The user index tells which type the user pointer has, so it must be checked before the cast.
    // Objects of neither kind give null.
    if (o->getUserIndex() == kBodyKind) {
        const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        if (rb->parts_.empty()) return nullptr;
        // With three parts in a compound, child 2 gives parts_[2], while -1 or 3 falls back to the
        // first part. This relies on parts_ having the same order as the compound's children.
        if (rb->compound_ && child >= 0 && child < static_cast<int>(rb->parts_.size()))
            return rb->parts_[static_cast<size_t>(child)];
        return rb->parts_[0];
    }
    if (o->getUserIndex() == kColliderKind) return static_cast<Collider*>(o->getUserPointer());
    return nullptr;
}

bool PhysicsWorld::Hittable(const Collider& c, uint32_t mask, bool triggers) {
    return (triggers || !c.isTrigger_) && LayerMask::Contains(mask, c.gameObject().layer());
}

bool PhysicsWorld::MayHit(const btCollisionObject* o, uint32_t mask, bool triggers) {
    if (o->getUserIndex() == kBodyKind) {
        // One suitable part is enough, so a hit on a compound may still land on a part that fails
        // Hittable. A body without parts is never hit.
        for (const Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->parts_)
            if (Hittable(*c, mask, triggers)) return true;
        return false;
    }
    if (o->getUserIndex() == kColliderKind) return Hittable(*static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
    return false;
}

} // namespace engine
