/*
 * Decides which collision objects may meet, in two stages: a filter asked when the broadphase is
 * about to form a pair, and a near callback run on pairs that already exist. Both get back to the
 * engine's component through the object's user index, which must match the type behind its user
 * pointer. Joint groups are tested in both stages, since bodies can be joined after their pair
 * formed. Layers are read from cached copies, so they must be brought up to date before Bullet
 * runs.
 */
#include "engine/physics/PairRules.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_internal;

// With this callback set, Bullet asks it instead of comparing groups and masks. The answer holds
// for as long as the pair lives, so an object whose layer changes has to leave the world and join
// again.
struct PhysicsWorld::PairRules::LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

std::unique_ptr<btOverlapFilterCallback> PhysicsWorld::PairRules::MakeFilter() {
    return std::make_unique<LayerFilter>();
}

PhysicsWorld::PairRules::Side PhysicsWorld::PairRules::SideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyKind) {
        const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        return {rb->layerBits_, rb, &rb->gameObject(), false, !rb->isKinematic_};
    }
    if (o->getUserIndex() == kColliderKind) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        // The attached body is what ties a trigger to its owner. `dynamic` stays false even when
        // that body is dynamic.
        return {1u << c->layer_, c->attached_, &c->gameObject(), c->isTrigger_, false};
    }
    // An unknown object has no layers, so PairAllowed refuses it whatever the other side is.
    return {};
}

namespace {

// Whether `o` is `top` or lies below it.
bool InHierarchy(const SceneObject* o, const SceneObject* top) {
    for (; o; o = o->parent())
        if (o == top) return true;
    return false;
}

} // namespace

bool PhysicsWorld::PairRules::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    const Side sa = SideOf(a), sb = SideOf(b);
    // Without the null test, two objects that have no body would count as sharing one.
    if (sa.body && sa.body == sb.body) return false;
    if (sa.trigger || sb.trigger) {
        if (sa.trigger && sb.trigger) return false;
        // A trigger needs a body on one side at least. A kinematic one will do, as this branch
        // bypasses the test for a dynamic side below.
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
    // Each turn takes the lowest set bit and clears it: layers 0b1001 read rows 0 and 3. The loop
    // ends at zero, for which __builtin_ctz is undefined.
    for (uint32_t bits = sa.layers; bits; bits &= bits - 1) reach |= masks[static_cast<size_t>(__builtin_ctz(bits))];
    // One matching layer is enough for the whole pair; ShapesCollide can then sort out the
    // children of compounds.
    return (reach & sb.layers) != 0;
}

// Group 0 means not joined; without that test, all loose bodies would pass for one ragdoll.
bool PhysicsWorld::PairRules::OneRagdoll(const Side& a, const Side& b) {
    return a.body && b.body && !a.trigger && !b.trigger && a.body->jointGroup_ != 0 &&
           a.body->jointGroup_ == b.body->jointGroup_;
}

// OneRagdoll(SideOf(o), ...) without the rest of the side, for every pair of every step.
int PhysicsWorld::PairRules::JointGroupOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyKind) return static_cast<const Rigidbody*>(o->getUserPointer())->jointGroup_;
    if (o->getUserIndex() == kColliderKind) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return c->attached_ && !c->isTrigger_ ? c->attached_->jointGroup_ : 0;
    }
    return 0;
}

bool PhysicsWorld::PairRules::PlacedAndResting(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyKind) {
        const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        // Bullet gives a kinematic body the velocity of its move into this step.
        return rb->isKinematic_ && rb->body_->getLinearVelocity().isZero() && rb->body_->getAngularVelocity().isZero();
    }
    if (o->getUserIndex() == kColliderKind) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        // PushStandalone stamps the step in which it writes a new pose, so an equal stamp means
        // the collider moved in this step.
        return c->physics_ && c->movedStep_ != c->physics_->steps_;
    }
    return false;
}

PhysicsWorld* PhysicsWorld::PairRules::WorldOf(const btCollisionObject* o) {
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

void PhysicsWorld::PairRules::CountPair(PhysicsWorld& w, const btCollisionObject* a, const btCollisionObject* b) {
    const Side sa = SideOf(a), sb = SideOf(b);
    auto side = [](const btCollisionObject* o, const Side& s) {
        // Trigger is tested first because a trigger riding on a body has `body` set too.
        std::string kind = s.trigger ? "trigger" : s.dynamic ? "dynamic" : s.body ? "kinematic" : "static";
        return kind + ":" + ShapeName(o->getCollisionShape()) + "(" + LayerNames(s.layers) + ")";
    };
    std::string ka = side(a, sa), kb = side(b, sb);
    // Sorted, so that a pair counts under the same key whichever object comes first.
    if (kb < ka) std::swap(ka, kb);
    auto top = [](const SceneObject* o) {
        while (o && o->parent()) o = o->parent();
        return o;
    };
    // The null test keeps two unknown objects, whose tops are both null, from passing for one
    // tree.
    const char* together = sa.object && top(sa.object) == top(sb.object) ? " [one tree]" : "";
    ++w.stats_.pairsByKind[ka + " / " + kb + together];
}

void PhysicsWorld::PairRules::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                           const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsWorld* w = WorldOf(a);
    // A pair that met before its bodies were joined: drop its contacts for good (the
    // filter keeps the pair from forming again).
    if (const int group = JointGroupOf(a); group != 0 && group == JointGroupOf(b)) {
        if (pair.m_algorithm) {
            // The algorithm lives in the dispatcher's memory, so it is destroyed by hand, which
            // releases its contacts, and then its memory is given back. The pointer is cleared
            // because Bullet frees whatever algorithm a pair still holds when the pair goes.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    // Without an algorithm the pair has not been tested yet, so it goes on even if both rest;
    // otherwise an overlap present from the start would be missed.
    if (pair.m_algorithm && PlacedAndResting(a) && PlacedAndResting(b)) {
        if (w) ++w->stats_.pairsSkipped;
        return;
    }
    // Bullet's default callback asks needsCollision again; here it only keeps pairs that callback
    // would drop out of the count.
    if (w && (a->isActive() || b->isActive()) && dispatcher.needsCollision(a, b)) {
        ++w->stats_.pairTests;
        if (w->countPairs_) CountPair(*w, a, b);
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool PhysicsWorld::PairRules::ShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    // A shape that carries no collider has no layer of its own to refuse by.
    if (!ca || !cb) return true;
    return ProjectSettings::Get().LayersCollide(ca->layer_, cb->layer_);
}

} // namespace engine
