/*
 * Keeps the Bullet world in line with the registered bodies, colliders and joints. Registering or
 * changing one mostly just queues it, and SyncTopology later does the work: colliders find their
 * body, then bodies rebuild their shape, then joints build their constraint, each stage using what
 * the one before it left. Solid colliders under a body become parts of that body's shape, while
 * triggers and colliders without a body get a collision object of their own. Whatever Bullet still
 * refers to is taken out of the world before it is replaced or destroyed. At the end bodies are
 * sorted by depth and jointed ones are grouped.
 */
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
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using namespace physics_internal;

// Registration and topology: which bodies, colliders and joints are in the Bullet world,
// and the compound shapes that gather a body's colliders.

// ---------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Rigidbody& rb) {
    // A second registration, or one after shutdown, is ignored, so a body is listed only once.
    if (shutDown_ || rb.physics_) return;
    rb.physics_ = this;
    rb.id_ = nextId_++;
    // The body starts with the shared empty shape and no motion state. Its real shape comes from
    // Rebuild at the next sync, once its colliders are known.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &EmptyShape());
    rb.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rb.body_;
    // These let code that gets only the Bullet object find its way back: the index tells whether
    // the pointer is a Rigidbody or a Collider, and must be set to match it.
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
    // A new body may be nearer to a trigger than its present one, so the changed epoch makes
    // AttachmentChanged search again.
    ++bodyEpoch_;
    orderDirty_ = true;
    rankDirty_ = true;
    rb.gameObject().SetWatcher(&rb);
    MarkDirty(rb);
    MarkChanged(rb);
    // Colliders below may belong to the new body now.
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->physics_ == this) MarkDirty(*c);
}

// Takes the body out and leaves nothing pointing at it: joints lose their link, its colliders and
// triggers are queued to find another body, and the lists of raw pointers drop it. Does nothing
// for a body registered elsewhere or not at all.
void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.physics_ != this) return;
    const std::vector<CharacterJoint*> joints = rb.joints_;
    for (CharacterJoint* j : joints) {
        RemoveFromWorld(*j);
        // Only the side that was this body is cleared; the joint stays registered and is queued,
        // so it is rebuilt with what remains.
        if (j->bodyA_ == &rb) j->bodyA_ = nullptr;
        if (j->bodyB_ == &rb) j->bodyB_ = nullptr;
        projectingDirty_ = true;
        j->framesSet_ = false;  // its frames were kept against the body that is gone
        if (Live(j)) MarkDirty(*j);
    }
    rb.joints_.clear();
    RemoveFromWorld(rb);
    // The body must let go of the compound before the next line destroys it.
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
        // A collider that is being destroyed is not queued, as it needs no new body.
        if (c->physics_ == this && !c->IsDestroying()) MarkDirty(*c);
    }
    std::erase(bodies_, &rb);
    ++bodyEpoch_;
    rankDirty_ = true;
    // These lists hold raw pointers, and one left behind would dangle once the body is gone.
    std::erase(dirtyBodies_, &rb);
    std::erase(deferredMoves_, &rb);
    std::erase(awake_, &rb);
    std::erase(changed_, &rb);
    std::erase(visit_, &rb);
    rb.changed_ = false;
    // Another component may have become the watcher since, and it must not be removed.
    if (rb.gameObject().watcher() == &rb) rb.gameObject().SetWatcher(nullptr);
    rb.physics_ = nullptr;
}

// Lists the body once as changed; the flag prevents duplicates without a search of the list.
void PhysicsWorld::MarkChanged(Rigidbody& rb) {
    if (rb.changed_ || rb.physics_ != this) return;
    rb.changed_ = true;
    changed_.push_back(&rb);
}

// Makes colliders on other objects watch those objects. The body's own object is left out because
// Register made the body itself its watcher, and a collider would take its place.
void PhysicsWorld::WatchColliders(Rigidbody& rb) {
    for (Collider* c : rb.colliders_)
        if (&c->gameObject() != &rb.gameObject()) c->gameObject().SetWatcher(c);
}

// Queues the body for SyncTopology. The flag keeps it from being listed twice, and since it is
// cleared just before the rebuild, work done during a rebuild can queue the body again.
void PhysicsWorld::MarkDirty(Rigidbody& rb) {
    topologyDirty_ = true;
    if (rb.dirty_) return;
    rb.dirty_ = true;
    dirtyBodies_.push_back(&rb);
}

// Only records the collider and queues it. Its shape, its body and its place in the world are
// settled by Resolve, so several changes before a sync cost one build.
void PhysicsWorld::Register(Collider& c) {
    if (shutDown_ || c.physics_) return;
    c.physics_ = this;
    c.id_ = nextId_++;
    c.layer_ = c.gameObject().layer();
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.physics_ != this) return;
    // Must come first: it takes the collider out of the world and out of its body's shape, so
    // Bullet keeps no pointer to a shape that may soon be destroyed.
    Detach(c);
    if (c.gameObject().watcher() == &c) c.gameObject().SetWatcher(nullptr);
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
    projectingDirty_ = true;
    MarkDirty(j);
}

void PhysicsWorld::Unregister(CharacterJoint& j) {
    if (j.physics_ != this) return;
    RemoveFromWorld(j);
    // Both bodies keep a list of their joints, and each has to forget this one.
    for (Rigidbody* rb : {j.bodyA_, j.bodyB_})
        if (rb) std::erase(rb->joints_, &j);
    j.bodyA_ = j.bodyB_ = nullptr;
    std::erase(joints_, &j);
    std::erase(dirtyJoints_, &j);
    projectingDirty_ = true;
    j.physics_ = nullptr;
}

void PhysicsWorld::MarkDirty(CharacterJoint& j) {
    topologyDirty_ = true;
    if (j.dirty_) return;
    j.dirty_ = true;
    dirtyJoints_.push_back(&j);
}

// Applies changed mass or kinematic settings. AddToWorld picks the collision group from the
// kinematic state, so a body already in the world has to leave and enter again. Leaving also
// removes its joints and queues them, and they return at the next sync.
void PhysicsWorld::Readd(Rigidbody& rb) {
    if (!rb.joints_.empty()) projectingDirty_ = true;  // it may have turned kinematic or back
    if (!rb.inWorld_) {
        rb.ApplyMassAndFlags();
        return;
    }
    RemoveFromWorld(rb);
    rb.ApplyMassAndFlags();
    AddToWorld(rb);
    rb.body_->activate(true);
    MarkChanged(rb);
}

// ---------------------------------------------------------------------------------
// Topology

void PhysicsWorld::SyncTopology() {
    // Repeats until a pass leaves nothing queued. The flag is cleared before the work, so anything
    // marked during a pass brings another: a stray collider found while rebuilding a body is
    // resolved in the next one.
    while (topologyDirty_ && !shutDown_) {
        topologyDirty_ = false;
        std::vector<Collider*> colliders;
        // The list is swapped out because Resolve and Rebuild may queue more while the loop runs,
        // which would upset an iteration over the member itself.
        colliders.swap(dirtyColliders_);
        for (Collider* c : colliders) {
            c->dirty_ = false;
            Resolve(*c);
        }
        // Bodies come after colliders, since Resolve adds colliders to their lists and queues
        // them, and before joints, which need the body in the world and its centre of mass.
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
    // Sorting goes first because group numbers follow the order of bodies_.
    if (orderDirty_) SortBodies();
    if (jointGroupsDirty_) GroupJointedBodies();
}

// Starts at the collider's own object and climbs to the root. A body that is not registered is
// passed over, and the search goes on above it.
Rigidbody* PhysicsWorld::NearestBody(const Collider& c) {
    for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->physics_) return rb;
    return nullptr;
}

// A trigger riding on a body moves every step; finding its body again each time looked
// through every component above it.
bool PhysicsWorld::AttachmentChanged(Collider& c) {
    const uint64_t lineage = Lineage(&c.gameObject());
    // If neither the set of bodies nor the chain of parents has changed since the last check, the
    // answer cannot have changed, and the climb is saved.
    if (c.bodyEpoch_ == bodyEpoch_ && c.lineage_ == lineage) return false;
    if (NearestBody(c) != c.attached_) return true;
    // The keys are stored only when the search confirms the present body; after a change they stay
    // old, so a further call searches again.
    c.lineage_ = lineage;
    c.bodyEpoch_ = bodyEpoch_;
    return false;
}

// Undoes what Resolve set up: the collider leaves the world, the standalone list and its body. It
// stays registered, and its shape is kept for reuse.
void PhysicsWorld::Detach(Collider& c) {
    RemoveFromWorld(c);
    c.quiet_ = false;
    c.bodyEpoch_ = 0;
    if (c.listed_) {
        std::erase(standalone_, &c);
        c.listed_ = false;
    }
    if (Rigidbody* rb = c.attached_) {
        // A trigger is linked to its body but not in this list, so its leaving does not cause the
        // body to be rebuilt.
        if (std::find(rb->colliders_.begin(), rb->colliders_.end(), &c) != rb->colliders_.end()) {
            std::erase(rb->colliders_, &c);
            if (c.inShape_) {
                // The body's shape holds this collider's: take both apart now.
                RemoveFromWorld(*rb);
                rb->body_->setCollisionShape(&EmptyShape());
                rb->compound_.reset();
                // With the shape gone no collider is a part any more. The others stay in the
                // body's list, and the rebuild queued below puts them back.
                for (Collider* part : rb->parts_) part->inShape_ = false;
                rb->parts_.clear();
            }
            MarkDirty(*rb);
        }
    }
    c.attached_ = nullptr;
    c.inShape_ = false;
}

// Decides where a collider belongs. A solid one under a body joins that body's list and waits for
// the body's rebuild; any other is built at once on its own. Detaching first makes it fit for
// repeated calls.
void PhysicsWorld::Resolve(Collider& c) {
    Detach(c);
    c.layer_ = c.gameObject().layer();
    Rigidbody* body = NearestBody(c);
    c.attached_ = body;
    // A trigger keeps the link to its body but not a place in its shape, because it needs a
    // collision object without contact response.
    if (body && !c.isTrigger_) {
        body->colliders_.push_back(&c);
        MarkDirty(*body);
        return;
    }
    standalone_.push_back(&c);
    c.listed_ = true;
    RebuildStandalone(c);
}

// Makes the collider's shape if it is absent, out of date or built for another scale, and reuses
// it otherwise. Returns false if the collider can make none. A new shape destroys the old one, so
// the callers take the Bullet object out of the world beforehand.
bool PhysicsWorld::EnsureShape(Collider& c, const Vector3& scale) {
    if (!c.shape_ || c.shapeDirty_ || scale != c.shapeScale_) {
        c.shape_ = c.MakeShape(scale);
        if (c.shape_) c.shape_->setUserPointer(&c);
        c.shapeScale_ = scale;
        c.shapeDirty_ = false;
    }
    return c.shape_ != nullptr;
}

// Builds a body's shape anew from its colliders, places it at their weighted centre and puts it
// back into the world. The old shape is let go first and the joints are queued last, as their
// frames depend on the new centre.
void PhysicsWorld::Rebuild(Rigidbody& rb) {
    RemoveFromWorld(rb);
    rb.body_->setCollisionShape(&EmptyShape());
    rb.compound_.reset();
    for (Collider* c : rb.colliders_) c->inShape_ = false;
    rb.parts_.clear();
    rb.singlePartOnSelf_ = false;
    const int depth = Depth(&rb.gameObject());
    // A changed depth means the body may sit at the wrong place in bodies_, so a sort is asked
    // for.
    if (depth != rb.depth_) orderDirty_ = true;
    rb.depth_ = depth;
    rb.simulated_ = rb.gameObject().activeInHierarchy();
    // An inactive body stays out of the world with the empty shape, but keeps its list of
    // colliders for a later rebuild.
    if (!rb.simulated_) return;

    const Transform& t = rb.transform();
    rb.scale_ = t.lossyScale();
    const btTransform objectPose = Pose(t.position(), t.rotation());
    // Brings world poses into the object's space. Scale is not part of this pose; it goes into the
    // shapes through EnsureShape.
    const btTransform toObject = objectPose.inverse();
    // A collider whose object was moved out from under this body looks for its body again.
    std::vector<Collider*> strays;
    // Strays are collected before they are erased, because erasing inside this loop would
    // invalidate it.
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
        // One bit for each layer among the parts: colliders on layers 0 and 3 give 1 + 8 = 9.
        layers |= 1u << c->layer_;
        // This list and parts_ grow together, so an index means the same collider in both; the
        // code below depends on it.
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
        // The middle of each box counts by the box's volume: volumes 8 at x = 0 and 2 at x = 5
        // give (0 * 8 + 5 * 2) / 10 = 1.
        float total = 0.f;
        Vector3 sum(0.f);
        for (size_t i = 0; i < local.size(); ++i) {
            btVector3 mn, mx;
            rb.parts_[i]->shape_->getAabb(local[i], mn, mx);
            const btVector3 size = mx - mn;
            // The lower bound keeps the total above zero even if the boxes are flat, so the
            // division below is valid.
            const float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
            sum += ToGlm((mn + mx) * 0.5f) * volume;
            total += volume;
        }
        com = sum / total;
    }
    rb.centerOfMass_ = com;
    const btTransform toCenter(btQuaternion::getIdentity(), ToBt(com));

    btCollisionShape* shape = &EmptyShape();
    // A lone part that is not turned against the object needs no compound: the centre of mass is
    // its own origin, so its shape can serve the body directly.
    if (local.size() == 1 && IsIdentity(local[0].getRotation())) {
        shape = rb.parts_[0]->shape_.get();
        // Counts colliders_ and not parts_, so a second collider that is merely disabled also
        // makes this false.
        rb.singlePartOnSelf_ = rb.colliders_.size() == 1 && &rb.parts_[0]->gameObject() == &rb.gameObject();
    } else if (!local.empty()) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(local.size()));
        const btTransform fromCenter = toCenter.inverse();
        // Children are shifted so that the centre of mass becomes the compound's origin: a part at
        // x = 2 with the centre at x = 1 is placed at x = 1. Child i is parts_[i], and that order
        // must hold for a child index to lead to its collider.
        for (size_t i = 0; i < local.size(); ++i) compound->addChildShape(fromCenter * local[i], rb.parts_[i]->shape_.get());
        shape = compound.get();
        rb.compound_ = std::move(compound);
    }
    rb.body_->setCollisionShape(shape);
    // Half of the shortest side of the shape's box: a box of 2 by 0.4 by 1 gives 0.2. It stays 0
    // when there are no parts.
    rb.minExtent_ = 0.f;
    if (!local.empty()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        rb.minExtent_ = std::min({half.x(), half.y(), half.z()});
    }
    rb.ApplyMassAndFlags();
    rb.ApplyContinuous();
    // Bullet places a body by its centre of mass, not by the object's origin. An unrotated object
    // at x = 10 with its centre at x = 1 has its body at x = 11.
    const btTransform pose = objectPose * toCenter;
    rb.body_->setWorldTransform(pose);
    rb.body_->setInterpolationWorldTransform(pose);
    AddToWorld(rb);
    rb.body_->activate(true);
    rb.syncVersion_ = ChainVersion(&rb.gameObject(), nullptr);
    rb.syncRevision_ = 0;
    WatchColliders(rb);
    MarkChanged(rb);
    // A joint's frames are handed to Bullet relative to the centre of mass, which may just have
    // moved, so its constraint has to be made again.
    for (CharacterJoint* j : rb.joints_) MarkDirty(*j);
}

// Gives a trigger or bodiless collider its own collision object and puts it into the world. The
// object is created once and reused; shape, flags and pose are set anew on each call. An inactive
// collider, or one without a shape, stays out.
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
    // Keeps the object in contact detection but stops Bullet from pushing anything away from it.
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setWorldTransform(ColliderPose(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    AddToWorld(c);
    c.syncVersion_ = ChainVersion(&c.gameObject(), nullptr);
    c.syncRevision_ = 0;
}

void PhysicsWorld::Rebuild(CharacterJoint& j) {
    // Must precede the new constraint below, since assigning that destroys the old one, which
    // Bullet may still hold.
    RemoveFromWorld(j);
    Rigidbody* a = j.gameObject().GetComponent<Rigidbody>();
    if (a && !a->physics_) a = nullptr;
    Rigidbody* b = j.connectedBody_.get();
    // A connected body that is unregistered, or is the joint's own body, counts as none, and the
    // joint is then tied to the world.
    if (b && (!b->physics_ || b == a)) b = nullptr;
    // The joint leaves its former bodies' lists before it enters the new ones, or a body that
    // stays would list it twice.
    for (Rigidbody* old : {j.bodyA_, j.bodyB_})
        if (old) std::erase(old->joints_, &j);
    j.bodyA_ = a;
    j.bodyB_ = b;
    projectingDirty_ = true;
    if (a) a->joints_.push_back(&j);
    if (b) b->joints_.push_back(&j);
    // The links above are set even if the joint cannot be built yet. A body that enters the world
    // through its rebuild queues its joints, and this one then gets another try.
    if (!Live(&j) || !j.isActiveAndEnabled() || !a || !a->inWorld_ || (b && !b->inWorld_)) return;

    const Transform& ta = a->transform();
    const btTransform objectA = Pose(ta.position(), ta.rotation());
    // Frames are measured once and kept, so a rebuild after the bodies have moved does not turn
    // their present pose into the joint's rest pose.
    if (!j.framesSet_) {
        const Transform& tj = j.transform();
        const Vector3 x = SafeNormalize(tj.TransformDirection(j.axis_));
        Vector3 y = tj.TransformDirection(j.swingAxis_);
        // Removes the part of the swing axis that lies along the twist axis, so the two are at
        // right angles: x = (1, 0, 0) with a swing axis of (1, 1, 0) gives (0, 1, 0).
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
        // Without a connected body this frame stays in world space, which suits the fixed body
        // used further down.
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
    j.constraint_ = std::make_unique<physics_internal::ConeTwistJoint>(*a->body_, bodyB, inA, inB);
    const float twist = std::max(0.f, 0.5f * (j.highTwistLimit_ - j.lowTwistLimit_));
    // The sign of a limit is dropped and its size capped below half a turn: -30 becomes 30 and 200
    // becomes 179, both then turned into radians.
    auto span = [](float degrees) { return std::clamp(std::abs(degrees), 0.f, 179.f) * kDeg2Rad; };
    // Bullet's first swing span turns about the frame's z, the second about its y.
    j.constraint_->setLimit(span(j.swing2Limit_), span(j.swing1Limit_), span(twist));
    AddToWorld(j);
}

void PhysicsWorld::AddToWorld(Rigidbody& rb) {
    if (rb.inWorld_) return;
    // The group depends on the kinematic state at this moment, so a later change of state takes
    // effect only through Readd or a rebuild.
    const int group = rb.isKinematic_ ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    world_->addRigidBody(rb.body_.get(), group, btBroadphaseProxy::AllFilter);
    if (rb.isKinematic_) rb.body_->activate(true);
    rb.inWorld_ = true;
    rb.wasActive_ = true;
}

void PhysicsWorld::RemoveFromWorld(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    // Joints leave first, as their constraints refer to this body. Live ones are queued so that
    // the next sync restores them if the body returns.
    for (CharacterJoint* j : rb.joints_) {
        RemoveFromWorld(*j);
        if (Live(j)) MarkDirty(*j);
    }
    world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
}

void PhysicsWorld::AddToWorld(Collider& c) {
    if (c.inWorld_ || !c.object_) return;
    // A trigger is allowed to pair with every group, while a solid standalone collider leaves out
    // the static group it belongs to.
    if (c.isTrigger_)
        world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    else
        world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // A trigger that rides on a body must notice static colliders too.
    c.object_->forceActivationState(c.isTrigger_ && c.attached_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Bullet widens bounds by the contact margin only when it refreshes them, which it
    // does not do for what sleeps: widen them now.
    world_->updateSingleAabb(c.object_.get());
    c.inWorld_ = true;
}

void PhysicsWorld::RemoveFromWorld(Collider& c) {
    if (!c.inWorld_) return;
    world_->removeCollisionObject(c.object_.get());
    c.inWorld_ = false;
}

void PhysicsWorld::AddToWorld(CharacterJoint& j) {
    if (j.inWorld_ || !j.constraint_) return;
    // A body that turns dynamic is taken out of the world and back, and its joints with it,
    // so the choice is made again then.
    const auto dynamic = [](const Rigidbody* rb) { return rb && !rb->isKinematic_; };
    // Bullet gets the constraint only if at least one side can be moved by it. Otherwise the joint
    // still counts as in the world, so its bodies are grouped all the same, and inBullet_ records
    // that there is nothing to remove later.
    if (dynamic(j.bodyA_) || dynamic(j.bodyB_)) {
        // The second argument turns off collisions between the two linked bodies.
        world_->addConstraint(j.constraint_.get(), true);
        j.inBullet_ = true;
    }
    j.inWorld_ = true;
    jointGroupsDirty_ = true;
    projectingDirty_ = true;
}

void PhysicsWorld::RemoveFromWorld(CharacterJoint& j) {
    if (!j.inWorld_) return;
    if (j.inBullet_) world_->removeConstraint(j.constraint_.get());
    j.inBullet_ = false;
    j.inWorld_ = false;
    jointGroupsDirty_ = true;
    projectingDirty_ = true;
}

// Only bodies with joints, or in a group until now, take part; they are visited in the
// order of bodies_, so groups are numbered as a walk over all bodies would number them.
void PhysicsWorld::GroupJointedBodies() {
    jointGroupsDirty_ = false;
    std::vector<Rigidbody*>& part = grouping_;
    part.clear();
    // Bodies that had a group but lost their joints are included, so that their old number is
    // cleared and a split can be noticed.
    for (Rigidbody* rb : bodies_)
        if (!rb->joints_.empty() || rb->jointGroup_ != 0) part.push_back(rb);
    std::vector<int> before(part.size());
    int groupsBefore = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        // Old numbers are saved before they are reset, as the search for split groups at the end
        // compares old with new.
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
        // Spreads the number across the joints that are in the world. With joints A-B and B-C, all
        // three bodies get 1, and a separate pair D-E gets 2. A body that already has a number is
        // not visited again, so loops of joints end.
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
    // Maps each old group to the new number of its first member. If A, B and C were group 1 and
    // now A and B are in 1 but C is in 0, the entry is 1 and C's mismatch marks the group as
    // split.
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
            // Reached as well when two members both end at 0: their numbers agree, but 0 means no
            // group, so they are no longer held together.
            split[static_cast<size_t>(before[i])] = 1;
            anySplit = true;
        }
    }
    if (!anySplit) return;
    // Only members of a split group that are in the world have a broadphase entry worth renewing;
    // intact groups are left alone.
    for (size_t i = 0; i < part.size(); ++i)
        if (split[static_cast<size_t>(before[i])] && part[i]->inWorld_) world_->refreshBroadphaseProxy(part[i]->body_.get());
}

// Puts bodies and joints in ascending order of depth. Both sorts are stable, so entries of equal
// depth keep their earlier order and the result does not vary between runs of the sort.
void PhysicsWorld::SortBodies() {
    // Depths are read afresh for each body, because a stored one may date from before its object
    // was moved in the hierarchy.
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
    projectingDirty_ = true;
    rankDirty_ = true;
}

} // namespace engine
