/*
 * Brings the Bullet world in line with changed colliders, bodies and joints, in batches. Changes
 * are noted through MarkDirty, and Sync works through them in order of dependency: a collider
 * finds its body, a body gathers its shape, a joint links bodies already placed. A stage may mark
 * items for a later one, or send a collider round again. What Bullet holds is taken out of its
 * world before its shape or constraint is replaced, and the inWorld_ flags make a repeated add or
 * removal do nothing.
 */
#include "engine/physics/TopologyBuilder.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RagdollJoints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TransformPush.h"

namespace engine {

using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using namespace physics_internal;

// The item's own flag keeps it from being listed twice, while dirty_ makes Sync run another pass.
// A body still waiting its turn in the running pass is not listed again, since its rebuild is yet
// to come.
void PhysicsWorld::TopologyBuilder::MarkDirty(Rigidbody& rb) {
    dirty_ = true;
    if (rb.dirty_) return;
    rb.dirty_ = true;
    dirtyBodies_.push_back(&rb);
}

void PhysicsWorld::TopologyBuilder::MarkDirty(Collider& c) {
    dirty_ = true;
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::TopologyBuilder::MarkDirty(CharacterJoint& j) {
    dirty_ = true;
    if (j.dirty_) return;
    j.dirty_ = true;
    dirtyJoints_.push_back(&j);
}

void PhysicsWorld::TopologyBuilder::Forget(Rigidbody& rb) { std::erase(dirtyBodies_, &rb); }

void PhysicsWorld::TopologyBuilder::Forget(Collider& c) {
    std::erase(dirtyColliders_, &c);
    c.dirty_ = false;
}

void PhysicsWorld::TopologyBuilder::Forget(CharacterJoint& j) { std::erase(dirtyJoints_, &j); }

void PhysicsWorld::TopologyBuilder::Clear() {
    for (Collider* c : dirtyColliders_) c->physics_ = nullptr;
    dirtyBodies_.clear();
    dirtyColliders_.clear();
    dirtyJoints_.clear();
}

void PhysicsWorld::TopologyBuilder::Sync() {
    while (dirty_ && !w_.shutDown_) {
        dirty_ = false;
        std::vector<Collider*> colliders;
        // Swapped out because Resolve and Rebuild may append to the member lists, which would
        // invalidate a loop over them. What they add for an earlier stage, such as a collider
        // strayed from its body, is handled by the next pass.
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
    if (w_.registry_->orderDirty()) w_.registry_->SortBodies();
    if (w_.joints_->groupsDirty()) w_.joints_->GroupJointedBodies();
}

// A trigger riding on a body moves every step; finding its body again each time looked
// through every component above it.
bool PhysicsWorld::TopologyBuilder::AttachmentChanged(Collider& c) {
    const uint64_t lineage = Lineage(&c.gameObject());
    if (c.bodyEpoch_ == w_.registry_->bodyEpoch() && c.lineage_ == lineage) return false;
    // The stamps stay old when the body differs, so the next call searches again instead of
    // reporting no change.
    if (NearestBody(c) != c.attached_) return true;
    c.lineage_ = lineage;
    c.bodyEpoch_ = w_.registry_->bodyEpoch();
    return false;
}

void PhysicsWorld::TopologyBuilder::Detach(Collider& c) {
    RemoveFromWorld(c);
    c.quiet_ = false;
    c.bodyEpoch_ = 0;
    w_.registry_->Unlist(c);
    if (Rigidbody* rb = c.attached_) {
        // Looked up in the list, not judged by isTrigger_, which may have changed since the
        // collider was attached. A trigger has attached_ set but is not listed, so its leaving
        // costs the body no rebuild.
        if (std::find(rb->colliders_.begin(), rb->colliders_.end(), &c) != rb->colliders_.end()) {
            std::erase(rb->colliders_, &c);
            if (c.inShape_) {
                // The body's shape holds this collider's: take both apart now.
                RemoveFromWorld(*rb);
                // The body is pointed at the empty shape before the compound is freed. Every part
                // is unmarked because the whole shape is gone, and the body stays out of the world
                // until its rebuild.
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

void PhysicsWorld::TopologyBuilder::Resolve(Collider& c) {
    Detach(c);
    c.layer_ = c.gameObject().layer();
    Rigidbody* body = NearestBody(c);
    c.attached_ = body;
    // Only solid colliders join the body's shape, which the body's own rebuild makes. A trigger
    // keeps attached_ but gets a collision object of its own, as does a solid collider with no
    // body.
    if (body && !c.isTrigger_) {
        body->colliders_.push_back(&c);
        MarkDirty(*body);
        return;
    }
    w_.registry_->List(c);
    RebuildStandalone(c);
}

bool PhysicsWorld::TopologyBuilder::EnsureShape(Collider& c, const Vector3& scale) {
    // A shape fits one exact scale. Replacing it may free the old one, so both rebuilds take their
    // object out of the world before calling this. A shape that came back null is asked for again
    // at each call.
    if (!c.shape_ || c.shapeDirty_ || scale != c.shapeScale_) {
        c.shape_ = c.MakeShape(scale);
        if (c.shape_) c.shape_->setUserPointer(&c);
        c.shapeScale_ = scale;
        c.shapeDirty_ = false;
    }
    return c.shape_ != nullptr;
}

void PhysicsWorld::TopologyBuilder::Rebuild(Rigidbody& rb) {
    RemoveFromWorld(rb);
    rb.body_->setCollisionShape(&EmptyShape());
    rb.compound_.reset();
    for (Collider* c : rb.colliders_) c->inShape_ = false;
    rb.parts_.clear();
    rb.singlePartOnSelf_ = false;
    const int depth = Depth(&rb.gameObject());
    if (depth != rb.depth_) w_.registry_->Reorder();
    rb.depth_ = depth;
    rb.simulated_ = rb.gameObject().activeInHierarchy();
    if (!rb.simulated_) return;

    const Transform& t = rb.transform();
    rb.scale_ = t.lossyScale();
    const btTransform objectPose = Pose(t.position(), t.rotation());
    const btTransform toObject = objectPose.inverse();
    // A collider whose object was moved out from under this body looks for its body again.
    std::vector<Collider*> strays;
    // Gathered first, since erasing inside this loop would invalidate it. Clearing attached_ below
    // keeps Detach from marking this body dirty again when the stray is resolved.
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
        // Colliders skipped here stay in colliders_ and are considered again at the next rebuild.
        // The entries of parts_, local and the compound's children share one order.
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
            // The floor keeps flat shapes counting and the total above zero. With volumes of 1 at
            // x = 0 and 3 at x = 4, the centre is (0 + 12) / 4 = 3.
            const float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
            sum += ToGlm((mn + mx) * 0.5f) * volume;
            total += volume;
        }
        com = sum / total;
    }
    rb.centerOfMass_ = com;
    const btTransform toCenter(btQuaternion::getIdentity(), ToBt(com));

    btCollisionShape* shape = &EmptyShape();
    // The centre sits on a lone collider's origin, so without a rotation the body can use its
    // shape directly: a collider at (0, 1, 0) gives a centre of (0, 1, 0) and no offset left over.
    // A rotated one needs a compound to carry the turn.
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
    // Bullet derives a kinematic body's velocity from the difference between these two poses, so
    // both are set and the new placement is not taken for motion.
    rb.body_->setInterpolationWorldTransform(pose);
    AddToWorld(rb);
    rb.body_->activate(true);
    rb.syncVersion_ = ChainVersion(&rb.gameObject(), nullptr);
    rb.syncRevision_ = 0;
    WatchColliders(rb);
    w_.push_->MarkChanged(rb);
    // Joint frames depend on the centre computed above, and a joint that was waiting for this body
    // to enter the world can now be built. Sync reaches joints after bodies, in the same pass.
    for (CharacterJoint* j : rb.joints_) MarkDirty(*j);
}

void PhysicsWorld::TopologyBuilder::WatchColliders(Rigidbody& rb) {
    for (Collider* c : rb.colliders_)
        if (&c->gameObject() != &rb.gameObject()) c->gameObject().SetWatcher(c);
}

void PhysicsWorld::TopologyBuilder::RebuildStandalone(Collider& c) {
    RemoveFromWorld(c);
    c.simulated_ = c.isActiveAndEnabled();
    // A collider that is off or has no shape keeps any collision object it had, out of the world,
    // for later use.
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

void PhysicsWorld::TopologyBuilder::Rebuild(CharacterJoint& j) {
    RemoveFromWorld(j);
    Rigidbody* a = j.gameObject().GetComponent<Rigidbody>();
    // A body without physics_ counts as missing: without the first there is no joint, without the
    // second the joint holds to the world.
    if (a && !a->physics_) a = nullptr;
    Rigidbody* b = j.connectedBody_.get();
    if (b && (!b->physics_ || b == a)) b = nullptr;
    for (Rigidbody* old : {j.bodyA_, j.bodyB_})
        if (old) std::erase(old->joints_, &j);
    j.bodyA_ = a;
    j.bodyB_ = b;
    w_.joints_->ListAgain();
    if (a) a->joints_.push_back(&j);
    if (b) b->joints_.push_back(&j);
    // The joint is already in its bodies' joints_ by now, which is how a body entering the world
    // later finds it and marks it for another try.
    if (!Live(&j) || !j.isActiveAndEnabled() || !a || !a->inWorld_ || (b && !b->inWorld_)) return;

    const Transform& ta = a->transform();
    const btTransform objectA = Pose(ta.position(), ta.rotation());
    // Worked out once and kept, so a rebuild after the bodies have moved restores the same joint
    // instead of adopting their present pose.
    if (!j.framesSet_) {
        const Transform& tj = j.transform();
        const Vector3 x = SafeNormalize(tj.TransformDirection(j.axis_));
        Vector3 y = tj.TransformDirection(j.swingAxis_);
        // Takes out the part of the swing axis lying along x, leaving the two at right angles.
        // Parallel axes leave nothing, and framesSet_ then stays false so that a later rebuild
        // tries again.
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
    j.constraint_ = std::make_unique<physics_internal::ConeTwistJoint>(*a->body_, bodyB, inA, inB);
    // Limits of -20 and 70 degrees give a half range of 45 about the middle of 25 used above.
    // Limits in reverse order would come out negative and are raised to zero.
    const float twist = std::max(0.f, 0.5f * (j.highTwistLimit_ - j.lowTwistLimit_));
    auto span = [](float degrees) { return std::clamp(std::abs(degrees), 0.f, 179.f) * kDeg2Rad; };
    // Bullet's first swing span turns about the frame's z, the second about its y.
    j.constraint_->setLimit(span(j.swing2Limit_), span(j.swing1Limit_), span(twist));
    AddToWorld(j);
}

// Bullet reads a body's flags as it is added, for its gravity among other things, so a body in the
// world is taken out, changed and put back. Its joints come out with it, are marked dirty and
// return only at the next Sync.
void PhysicsWorld::TopologyBuilder::Readd(Rigidbody& rb) {
    if (!rb.joints_.empty()) w_.joints_->ListAgain();  // it may have turned kinematic or back
    if (!rb.inWorld_) {
        rb.ApplyMassAndFlags();
        return;
    }
    RemoveFromWorld(rb);
    rb.ApplyMassAndFlags();
    AddToWorld(rb);
    rb.body_->activate(true);
    w_.push_->MarkChanged(rb);
}

void PhysicsWorld::TopologyBuilder::AddToWorld(Rigidbody& rb) {
    if (rb.inWorld_) return;
    const int group = rb.isKinematic_ ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    w_.world_->addRigidBody(rb.body_.get(), group, btBroadphaseProxy::AllFilter);
    if (rb.isKinematic_) rb.body_->activate(true);
    rb.inWorld_ = true;
    rb.wasActive_ = true;
}

void PhysicsWorld::TopologyBuilder::RemoveFromWorld(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    // Joints leave first, as Bullet's constraints refer to the body. Those still live are marked
    // to be rebuilt.
    for (CharacterJoint* j : rb.joints_) {
        RemoveFromWorld(*j);
        if (Live(j)) MarkDirty(*j);
    }
    w_.world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
}

void PhysicsWorld::TopologyBuilder::AddToWorld(Collider& c) {
    if (c.inWorld_ || !c.object_) return;
    // Bullet pairs two objects only when each one's mask admits the other's group, so the static
    // mask keeps static colliders from being tested against each other.
    if (c.isTrigger_)
        w_.world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    else
        w_.world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // A trigger that rides on a body must notice static colliders too.
    c.object_->forceActivationState(c.isTrigger_ && c.attached_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Bullet widens bounds by the contact margin only when it refreshes them, which it
    // does not do for what sleeps: widen them now.
    w_.world_->updateSingleAabb(c.object_.get());
    c.inWorld_ = true;
}

void PhysicsWorld::TopologyBuilder::RemoveFromWorld(Collider& c) {
    if (!c.inWorld_) return;
    w_.world_->removeCollisionObject(c.object_.get());
    c.inWorld_ = false;
}

void PhysicsWorld::TopologyBuilder::AddToWorld(CharacterJoint& j) {
    if (j.inWorld_ || !j.constraint_) return;
    // A body that turns dynamic is taken out of the world and back, and its joints with it,
    // so the choice is made again then.
    const auto dynamic = [](const Rigidbody* rb) { return rb && !rb->isKinematic_; };
    // Bullet gets the constraint only when there is a dynamic body for it to move; passing true
    // turns off collisions between the two bodies. inWorld_ is set either way, and inBullet_
    // records whether there is a constraint to take back out.
    if (dynamic(j.bodyA_) || dynamic(j.bodyB_)) {
        w_.world_->addConstraint(j.constraint_.get(), true);
        j.inBullet_ = true;
    }
    j.inWorld_ = true;
    w_.joints_->JointsChanged();
}

void PhysicsWorld::TopologyBuilder::RemoveFromWorld(CharacterJoint& j) {
    if (!j.inWorld_) return;
    if (j.inBullet_) w_.world_->removeConstraint(j.constraint_.get());
    j.inBullet_ = false;
    j.inWorld_ = false;
    w_.joints_->JointsChanged();
}

} // namespace engine
