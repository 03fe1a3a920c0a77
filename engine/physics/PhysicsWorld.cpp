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

namespace engine {

using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;

namespace {

PhysicsWorld* g_current = nullptr;
int g_liveWorlds = 0;  // the compound filters are Bullet globals, shared by every world
constexpr int kBodyKind = 1;
constexpr int kColliderKind = 2;

// Fingerprint of the transforms from `o` up to (not including) `stop`: it changes when
// any of them is written or the chain is re-parented.
uint64_t ChainVersion(const SceneObject* o, const SceneObject* stop) {
    uint64_t h = 1469598103934665603ull;
    for (; o && o != stop; o = o->parent()) {
        h = (h ^ o->transform().version()) * 1099511628211ull;
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o))) * 1099511628211ull;
    }
    return h;
}

// Whether the chain from `o` up to `stop` still has the fingerprint `version`. A world
// cache of `o` that is still the one seen when it last matched proves it without the
// walk; `revision` keeps that cache's name.
bool ChainUnchanged(const SceneObject* o, const SceneObject* stop, uint64_t version, uint64_t& revision) {
    const uint64_t now = o->transform().cacheRevision();
    if (now != 0 && now == revision) return true;
    if (ChainVersion(o, stop) != version) return false;
    revision = now;
    return true;
}

int Depth(const SceneObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent()) ++d;
    return d;
}

btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

bool IsIdentity(const btQuaternion& q) { return std::abs(std::abs(q.w()) - 1.f) < 1e-6f; }

bool Live(const Object* o) { return o && o->IsAlive() && !o->IsDestroying(); }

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
    }
    const auto& masks = ProjectSettings::Get().collisionMasks;
    uint32_t reach = 0;
    for (uint32_t bits = sa.layers; bits; bits &= bits - 1) reach |= masks[static_cast<size_t>(__builtin_ctz(bits))];
    return (reach & sb.layers) != 0;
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

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (pair.m_algorithm && PlacedAndResting(a) && PlacedAndResting(b)) return;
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

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    filter_ = std::make_unique<LayerFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dispatcher_->setNearCallback(&PhysicsWorld::NearCallback);
    gravity_ = ProjectSettings::Get().gravity;
    world_->setGravity(ToBt(gravity_));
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
// Registration

void PhysicsWorld::Register(Rigidbody& rb) {
    if (shutDown_ || rb.physics_) return;
    rb.physics_ = this;
    rb.id_ = nextId_++;
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &EmptyShape());
    rb.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rb.body_;
    b.setUserPointer(&rb);
    b.setUserIndex(kBodyKind);
    b.setUserIndex2(rb.id_);
    b.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    const btTransform pose = BodyPose(rb);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    rb.ApplyMassAndFlags();
    rb.ApplyDamping();
    bodies_.push_back(&rb);
    orderDirty_ = true;
    MarkDirty(rb);
    // Colliders below may belong to the new body now.
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->physics_ == this) MarkDirty(*c);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.physics_ != this) return;
    const std::vector<CharacterJoint*> joints = rb.joints_;
    for (CharacterJoint* j : joints) {
        RemoveFromWorld(*j);
        if (j->bodyA_ == &rb) j->bodyA_ = nullptr;
        if (j->bodyB_ == &rb) j->bodyB_ = nullptr;
        j->framesSet_ = false;  // its frames were kept against the body that is gone
        if (Live(j)) MarkDirty(*j);
    }
    rb.joints_.clear();
    RemoveFromWorld(rb);
    rb.body_->setCollisionShape(&EmptyShape());
    rb.compound_.reset();
    // Its colliders (and triggers) look for another body.
    std::vector<Collider*> orphans = rb.colliders_;
    for (Collider* c : standalone_)
        if (c->attached_ == &rb) orphans.push_back(c);
    rb.colliders_.clear();
    rb.parts_.clear();
    for (Collider* c : orphans) {
        if (c->attached_ != &rb) continue;
        c->attached_ = nullptr;
        c->inShape_ = false;
        if (c->physics_ == this && !c->IsDestroying()) MarkDirty(*c);
    }
    std::erase(bodies_, &rb);
    std::erase(dirtyBodies_, &rb);
    std::erase(deferredMoves_, &rb);
    rb.physics_ = nullptr;
}

void PhysicsWorld::MarkDirty(Rigidbody& rb) {
    topologyDirty_ = true;
    if (rb.dirty_) return;
    rb.dirty_ = true;
    dirtyBodies_.push_back(&rb);
}

void PhysicsWorld::Register(Collider& c) {
    if (shutDown_ || c.physics_) return;
    c.physics_ = this;
    c.id_ = nextId_++;
    c.layer_ = c.gameObject().layer();
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.physics_ != this) return;
    Detach(c);
    std::erase(dirtyColliders_, &c);
    c.dirty_ = false;
    c.physics_ = nullptr;
}

void PhysicsWorld::MarkDirty(Collider& c) {
    topologyDirty_ = true;
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::Register(CharacterJoint& j) {
    if (shutDown_ || j.physics_) return;
    j.physics_ = this;
    joints_.push_back(&j);
    orderDirty_ = true;
    MarkDirty(j);
}

void PhysicsWorld::Unregister(CharacterJoint& j) {
    if (j.physics_ != this) return;
    RemoveFromWorld(j);
    for (Rigidbody* rb : {j.bodyA_, j.bodyB_})
        if (rb) std::erase(rb->joints_, &j);
    j.bodyA_ = j.bodyB_ = nullptr;
    std::erase(joints_, &j);
    std::erase(dirtyJoints_, &j);
    j.physics_ = nullptr;
}

void PhysicsWorld::MarkDirty(CharacterJoint& j) {
    topologyDirty_ = true;
    if (j.dirty_) return;
    j.dirty_ = true;
    dirtyJoints_.push_back(&j);
}

void PhysicsWorld::Readd(Rigidbody& rb) {
    if (!rb.inWorld_) {
        rb.ApplyMassAndFlags();
        return;
    }
    RemoveFromWorld(rb);
    rb.ApplyMassAndFlags();
    AddToWorld(rb);
    rb.body_->activate(true);
}

// ---------------------------------------------------------------------------------
// Topology

void PhysicsWorld::SyncTopology() {
    while (topologyDirty_ && !shutDown_) {
        topologyDirty_ = false;
        std::vector<Collider*> colliders;
        colliders.swap(dirtyColliders_);
        for (Collider* c : colliders) {
            c->dirty_ = false;
            Resolve(*c);
        }
        std::vector<Rigidbody*> bodies;
        bodies.swap(dirtyBodies_);
        for (Rigidbody* rb : bodies) {
            rb->dirty_ = false;
            Rebuild(*rb);
        }
        std::vector<CharacterJoint*> joints;
        joints.swap(dirtyJoints_);
        for (CharacterJoint* j : joints) {
            j->dirty_ = false;
            Rebuild(*j);
        }
    }
    if (orderDirty_) SortBodies();
}

Rigidbody* PhysicsWorld::NearestBody(const Collider& c) {
    for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->physics_) return rb;
    return nullptr;
}

void PhysicsWorld::Detach(Collider& c) {
    RemoveFromWorld(c);
    if (c.listed_) {
        std::erase(standalone_, &c);
        c.listed_ = false;
    }
    if (Rigidbody* rb = c.attached_) {
        if (std::find(rb->colliders_.begin(), rb->colliders_.end(), &c) != rb->colliders_.end()) {
            std::erase(rb->colliders_, &c);
            if (c.inShape_) {
                // The body's shape holds this collider's: take both apart now.
                RemoveFromWorld(*rb);
                rb->body_->setCollisionShape(&EmptyShape());
                rb->compound_.reset();
                for (Collider* part : rb->parts_) part->inShape_ = false;
                rb->parts_.clear();
            }
            MarkDirty(*rb);
        }
    }
    c.attached_ = nullptr;
    c.inShape_ = false;
}

void PhysicsWorld::Resolve(Collider& c) {
    Detach(c);
    c.layer_ = c.gameObject().layer();
    Rigidbody* body = NearestBody(c);
    c.attached_ = body;
    if (body && !c.isTrigger_) {
        body->colliders_.push_back(&c);
        MarkDirty(*body);
        return;
    }
    standalone_.push_back(&c);
    c.listed_ = true;
    RebuildStandalone(c);
}

bool PhysicsWorld::EnsureShape(Collider& c, const Vector3& scale) {
    if (!c.shape_ || c.shapeDirty_ || scale != c.shapeScale_) {
        c.shape_ = c.MakeShape(scale);
        if (c.shape_) c.shape_->setUserPointer(&c);
        c.shapeScale_ = scale;
        c.shapeDirty_ = false;
    }
    return c.shape_ != nullptr;
}

void PhysicsWorld::Rebuild(Rigidbody& rb) {
    RemoveFromWorld(rb);
    rb.body_->setCollisionShape(&EmptyShape());
    rb.compound_.reset();
    for (Collider* c : rb.colliders_) c->inShape_ = false;
    rb.parts_.clear();
    rb.singlePartOnSelf_ = false;
    const int depth = Depth(&rb.gameObject());
    if (depth != rb.depth_) orderDirty_ = true;
    rb.depth_ = depth;
    rb.simulated_ = rb.gameObject().activeInHierarchy();
    if (!rb.simulated_) return;

    const Transform& t = rb.transform();
    rb.scale_ = t.lossyScale();
    const btTransform objectPose = Pose(t.position(), t.rotation());
    const btTransform toObject = objectPose.inverse();
    // A collider whose object was moved out from under this body looks for its body again.
    std::vector<Collider*> strays;
    for (Collider* c : rb.colliders_)
        if (NearestBody(*c) != &rb) strays.push_back(c);
    for (Collider* c : strays) {
        std::erase(rb.colliders_, c);
        c->attached_ = nullptr;
        MarkDirty(*c);
    }
    std::vector<btTransform> local;
    uint32_t layers = 0;
    for (Collider* c : rb.colliders_) {
        if (!c->isActiveAndEnabled() || !EnsureShape(*c, c->transform().lossyScale())) continue;
        c->layer_ = c->gameObject().layer();
        layers |= 1u << c->layer_;
        local.push_back(toObject * ColliderPose(*c));
        rb.parts_.push_back(c);
        c->inShape_ = true;
        c->syncVersion_ = ChainVersion(&c->gameObject(), &rb.gameObject());
        c->syncRevision_ = 0;
    }
    rb.layerBits_ = layers;

    // The body turns about the middle of its colliders, weighted by their boxes' volume.
    Vector3 com(0.f);
    if (local.size() == 1) {
        com = ToGlm(local[0].getOrigin());
    } else if (local.size() > 1) {
        float total = 0.f;
        Vector3 sum(0.f);
        for (size_t i = 0; i < local.size(); ++i) {
            btVector3 mn, mx;
            rb.parts_[i]->shape_->getAabb(local[i], mn, mx);
            const btVector3 size = mx - mn;
            const float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
            sum += ToGlm((mn + mx) * 0.5f) * volume;
            total += volume;
        }
        com = sum / total;
    }
    rb.centerOfMass_ = com;
    const btTransform toCenter(btQuaternion::getIdentity(), ToBt(com));

    btCollisionShape* shape = &EmptyShape();
    if (local.size() == 1 && IsIdentity(local[0].getRotation())) {
        shape = rb.parts_[0]->shape_.get();
        rb.singlePartOnSelf_ = rb.colliders_.size() == 1 && &rb.parts_[0]->gameObject() == &rb.gameObject();
    } else if (!local.empty()) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(local.size()));
        const btTransform fromCenter = toCenter.inverse();
        for (size_t i = 0; i < local.size(); ++i) compound->addChildShape(fromCenter * local[i], rb.parts_[i]->shape_.get());
        shape = compound.get();
        rb.compound_ = std::move(compound);
    }
    rb.body_->setCollisionShape(shape);
    rb.minExtent_ = 0.f;
    if (!local.empty()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        rb.minExtent_ = std::min({half.x(), half.y(), half.z()});
    }
    rb.ApplyMassAndFlags();
    rb.ApplyContinuous();
    const btTransform pose = objectPose * toCenter;
    rb.body_->setWorldTransform(pose);
    rb.body_->setInterpolationWorldTransform(pose);
    AddToWorld(rb);
    rb.body_->activate(true);
    rb.syncVersion_ = ChainVersion(&rb.gameObject(), nullptr);
    rb.syncRevision_ = 0;
    for (CharacterJoint* j : rb.joints_) MarkDirty(*j);
}

void PhysicsWorld::RebuildStandalone(Collider& c) {
    RemoveFromWorld(c);
    c.simulated_ = c.isActiveAndEnabled();
    if (!c.simulated_ || !EnsureShape(c, c.transform().lossyScale())) return;
    if (!c.object_) {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setUserPointer(&c);
        c.object_->setUserIndex(kColliderKind);
        c.object_->setUserIndex2(c.id_);
    }
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setWorldTransform(ColliderPose(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    AddToWorld(c);
    c.syncVersion_ = ChainVersion(&c.gameObject(), nullptr);
    c.syncRevision_ = 0;
}

void PhysicsWorld::Rebuild(CharacterJoint& j) {
    RemoveFromWorld(j);
    Rigidbody* a = j.gameObject().GetComponent<Rigidbody>();
    if (a && !a->physics_) a = nullptr;
    Rigidbody* b = j.connectedBody_.get();
    if (b && (!b->physics_ || b == a)) b = nullptr;
    for (Rigidbody* old : {j.bodyA_, j.bodyB_})
        if (old) std::erase(old->joints_, &j);
    j.bodyA_ = a;
    j.bodyB_ = b;
    if (a) a->joints_.push_back(&j);
    if (b) b->joints_.push_back(&j);
    if (!Live(&j) || !j.isActiveAndEnabled() || !a || !a->inWorld_ || (b && !b->inWorld_)) return;

    const Transform& ta = a->transform();
    const btTransform objectA = Pose(ta.position(), ta.rotation());
    if (!j.framesSet_) {
        const Transform& tj = j.transform();
        const Vector3 x = SafeNormalize(tj.TransformDirection(j.axis_));
        Vector3 y = tj.TransformDirection(j.swingAxis_);
        y = SafeNormalize(y - x * glm::dot(x, y));
        if (glm::length(x) < 0.5f || glm::length(y) < 0.5f) return;  // degenerate axes: no joint
        const Vector3 z = glm::cross(x, y);
        const Quaternion basis = glm::quat_cast(glm::mat3(x, y, z));
        const btTransform world = Pose(tj.TransformPoint(j.anchor_), basis);
        // Bullet's twist range is symmetric: turn the connected side's frame to the
        // middle of the range.
        const float middle = 0.5f * (j.lowTwistLimit_ + j.highTwistLimit_) * kDeg2Rad;
        const btTransform worldB = world * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
        const btTransform frameA = objectA.inverse() * world;
        btTransform frameB = worldB;
        if (b) {
            const Transform& tb = b->transform();
            frameB = Pose(tb.position(), tb.rotation()).inverse() * worldB;
        }
        j.frameOriginA_ = ToGlm(frameA.getOrigin());
        j.frameRotationA_ = ToGlm(frameA.getRotation());
        j.frameOriginB_ = ToGlm(frameB.getOrigin());
        j.frameRotationB_ = ToGlm(frameB.getRotation());
        j.framesSet_ = true;
    }
    // Frames are kept against the objects; Bullet wants them against the bodies' centres.
    const btTransform inA = btTransform(btQuaternion::getIdentity(), ToBt(-a->centerOfMass_)) *
                            Pose(j.frameOriginA_, j.frameRotationA_);
    btTransform inB = Pose(j.frameOriginB_, j.frameRotationB_);
    if (b) inB = btTransform(btQuaternion::getIdentity(), ToBt(-b->centerOfMass_)) * inB;
    btRigidBody& bodyB = b ? *b->body_ : btTypedConstraint::getFixedBody();
    j.constraint_ = std::make_unique<btConeTwistConstraint>(*a->body_, bodyB, inA, inB);
    const float twist = std::max(0.f, 0.5f * (j.highTwistLimit_ - j.lowTwistLimit_));
    auto span = [](float degrees) { return std::clamp(std::abs(degrees), 0.f, 179.f) * kDeg2Rad; };
    // Bullet's first swing span turns about the frame's z, the second about its y.
    j.constraint_->setLimit(span(j.swing2Limit_), span(j.swing1Limit_), span(twist));
    AddToWorld(j);
}

void PhysicsWorld::AddToWorld(Rigidbody& rb) {
    if (rb.inWorld_) return;
    const int group = rb.isKinematic_ ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    world_->addRigidBody(rb.body_.get(), group, btBroadphaseProxy::AllFilter);
    if (rb.isKinematic_) rb.body_->activate(true);
    rb.inWorld_ = true;
    rb.wasActive_ = true;
}

void PhysicsWorld::RemoveFromWorld(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    for (CharacterJoint* j : rb.joints_) {
        RemoveFromWorld(*j);
        if (Live(j)) MarkDirty(*j);
    }
    world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
}

void PhysicsWorld::AddToWorld(Collider& c) {
    if (c.inWorld_ || !c.object_) return;
    if (c.isTrigger_)
        world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    else
        world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // A trigger that rides on a body must notice static colliders too.
    c.object_->forceActivationState(c.isTrigger_ && c.attached_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.inWorld_ = true;
}

void PhysicsWorld::RemoveFromWorld(Collider& c) {
    if (!c.inWorld_) return;
    world_->removeCollisionObject(c.object_.get());
    c.inWorld_ = false;
}

void PhysicsWorld::AddToWorld(CharacterJoint& j) {
    if (j.inWorld_ || !j.constraint_) return;
    world_->addConstraint(j.constraint_.get(), true);
    j.inWorld_ = true;
}

void PhysicsWorld::RemoveFromWorld(CharacterJoint& j) {
    if (!j.inWorld_) return;
    world_->removeConstraint(j.constraint_.get());
    j.inWorld_ = false;
}

void PhysicsWorld::SortBodies() {
    for (Rigidbody* rb : bodies_) rb->depth_ = Depth(&rb->gameObject());
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
    std::stable_sort(joints_.begin(), joints_.end(), [](const CharacterJoint* a, const CharacterJoint* b) {
        return Depth(&a->gameObject()) < Depth(&b->gameObject());
    });
    orderDirty_ = false;
}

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
    const double before = ThreadCpuSeconds();
    world_->stepSimulation(dt, 0, dt);
    bulletCpuSeconds_ += ThreadCpuSeconds() - before;
    ProjectJoints();
    WriteBack();
    GatherContacts();
    DispatchContacts();
}

void PhysicsWorld::PushTransforms() {
    for (Rigidbody* rb : bodies_)
        if (!PushBody(*rb)) deferredMoves_.push_back(rb);
    for (Collider* c : standalone_) PushStandalone(*c);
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
    ApplyPendingMoves(rb);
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
    if (c.transform().lossyScale() != c.shapeScale_ || NearestBody(c) != c.attached_) {
        MarkDirty(c);
        return;
    }
    c.object_->setWorldTransform(ColliderPose(c));
    c.movedStep_ = steps_;
    world_->updateSingleAabb(c.object_.get());
    c.syncVersion_ = version;
    c.syncRevision_ = c.transform().cacheRevision();
}

void PhysicsWorld::ProjectJoints() {
    for (CharacterJoint* j : joints_) {
        if (!j->inWorld_ || !j->enableProjection_ || !j->bodyA_ || j->bodyA_->isKinematic_) continue;
        btRigidBody& a = *j->bodyA_->body_;
        const btRigidBody* b = j->bodyB_ ? j->bodyB_->body_.get() : nullptr;
        const btVector3 onA = a.getWorldTransform() * j->constraint_->getAFrame().getOrigin();
        const btVector3 onB = b ? b->getWorldTransform() * j->constraint_->getBFrame().getOrigin()
                                : j->constraint_->getBFrame().getOrigin();
        const btVector3 error = onB - onA;
        const float distance = error.length();
        if (distance <= std::max(j->projectionDistance_, 0.f) || distance <= 1e-6f) continue;
        btTransform t = a.getWorldTransform();
        t.setOrigin(t.getOrigin() + error);
        a.setWorldTransform(t);
        a.setInterpolationWorldTransform(t);
        // Drop the part of the velocity that keeps pulling away from the anchor.
        const btVector3 n = error / distance;
        const btVector3 relative = a.getLinearVelocity() - (b ? b->getVelocityInLocalPoint(onB - b->getCenterOfMassPosition())
                                                              : btVector3(0, 0, 0));
        const float apart = relative.dot(n);
        if (apart < 0.f) a.setLinearVelocity(a.getLinearVelocity() - n * apart);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody& b = *rb->body_;
        SceneObject& o = rb->gameObject();
        bool write = rb->movedThisStep_;
        rb->movedThisStep_ = false;
        if (!rb->isKinematic_) {
            const bool active = b.isActive();
            write = write || active || rb->wasActive_;
            rb->wasActive_ = active;
            // A body below another keeps its own pose when the one above moves.
            if (!write && rb->depth_ > 0) write = !ChainUnchanged(&o, nullptr, rb->syncVersion_, rb->syncRevision_);
        }
        if (!write) continue;
        const btTransform& pose = b.getWorldTransform();
        const Quaternion q = ToGlm(pose.getRotation());
        Vector3 p = ToGlm(pose.getOrigin());
        if (rb->centerOfMass_ != Vector3(0.f)) p -= q * rb->centerOfMass_;
        o.transform().SetPositionAndRotation(p, q);
        rb->syncVersion_ = ChainVersion(&o, nullptr);
        rb->syncRevision_ = 0;
    }
}

// ---------------------------------------------------------------------------------
// Contacts

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kBodyKind) {
        const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        if (rb->parts_.empty()) return nullptr;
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
        for (const Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->parts_)
            if (Hittable(*c, mask, triggers)) return true;
        return false;
    }
    if (o->getUserIndex() == kColliderKind) return Hittable(*static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
    return false;
}

void PhysicsWorld::GatherContacts() {
    tracker_.Update(*dispatcher_);
    pendingCount_ = 0;
    for (const ContactTracker::Started& s : tracker_.started()) {
        const btPersistentManifold* first = tracker_.manifold(s.first);
        const btCollisionObject* o0 = first->getBody0();
        const btCollisionObject* o1 = first->getBody1();
        if (pendingCount_ == pending_.size()) pending_.emplace_back();
        PendingContact& pc = pending_[pendingCount_];
        pc.points.clear();
        btVector3 impulse(0, 0, 0);
        float deepest = std::numeric_limits<float>::max();
        int child0 = -1, child1 = -1;
        for (uint32_t k = s.first; k < s.first + s.count; ++k) {
            const btPersistentManifold* m = tracker_.manifold(k);
            const bool swapped = m->getBody0() != o0;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                const btVector3 n = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                impulse += n * pt.getAppliedImpulse();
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
        if (!c0 || !c1) continue;
        pc.collider[0] = c0;
        pc.collider[1] = c1;
        pc.body[0] = c0->attached_;
        pc.body[1] = c1->attached_;
        pc.trigger = c0->isTrigger_ || c1->isTrigger_;
        pc.impulseOn0 = ToGlm(impulse);
        const Vector3 v0 = c0->attached_ ? c0->attached_->preStepVelocity_ : Vector3(0.f);
        const Vector3 v1 = c1->attached_ ? c1->attached_->preStepVelocity_ : Vector3(0.f);
        pc.relativeVelocity = glm::length(v0 - v1);
        ++pendingCount_;
    }
}

void PhysicsWorld::DispatchContacts() {
    for (size_t i = 0; i < pendingCount_; ++i) {
        Send(pending_[i], 0);
        Send(pending_[i], 1);
    }
    for (size_t i = 0; i < pendingCount_; ++i) {
        PendingContact& pc = pending_[i];
        pc.collider[0] = pc.collider[1] = nullptr;
        pc.body[0] = pc.body[1] = nullptr;
    }
    pendingCount_ = 0;
    receivers_.clear();
}

void PhysicsWorld::Send(const PendingContact& pc, int side) {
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
    if (Rigidbody* body = pc.body[side].get(); body && &body->gameObject() != &self->gameObject())
        listen(body->gameObject());
    if (receivers_.empty()) return;

    Collision collision;
    if (!pc.trigger) {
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
        Component* comp = r.get();
        if (!Live(comp) || !comp->isActiveAndEnabled()) continue;
        if (!bothLive()) return;  // an earlier call destroyed one side
        if (pc.trigger)
            comp->OnTriggerEnter(*pc.collider[1 - side]);
        else
            comp->OnCollisionEnter(collision);
    }
}

} // namespace engine
