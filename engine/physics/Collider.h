#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/data/FieldReader.h"

class btCollisionObject;
class btConvexShape;

namespace engine {

// Sane limits of physical data, in world units: sizes, centres and hull points beyond
// them are faults of the data (far larger shapes stall Bullet's narrow phase), and a
// shape scaled past kMaxShapeExtent is clamped to it.
constexpr float kMaxPhysicalSize = 10000.f;
constexpr float kMaxShapeExtent = 100000.f;

class PhysicsWorld;
class Rigidbody;

// Base of the collision shapes. A collider belongs to the nearest Rigidbody on its
// object or above it; several colliders of one body form one compound shape. A
// collider without a body is static. Triggers never push anything: they report
// OnTriggerEnter and are skipped by queries unless asked for.
//
// The shape follows the object's world scale. Fields are read when the collider is
// created; change them later through the setters, which rebuild the shape.
class Collider : public Component, private SceneObjectWatcher {
public:
    Collider();
    ~Collider() override;

    // Settings
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    // Where it sits
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; an empty box at the origin while the collider
    // is disabled or its object inactive.
    Bounds bounds() const;

    // Lifecycle
    void Awake() override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger_);
        v("center", center_);
        if constexpr (ChecksRanges<V>) v.Within("center", center_, -kMaxPhysicalSize, kMaxPhysicalSize);
    }

protected:
    // The shape for an object of world scale `scale`, centred on ShapeOrigin(); null
    // when the collider has nothing to collide with.
    virtual std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const = 0;
    // Point of the object's local space (before scaling) where the shape's origin sits.
    virtual Vector3 ShapeOrigin() const { return center_; }
    // World box of the shape under `localToWorld`.
    virtual Bounds WorldBounds(const Matrix4& localToWorld, const Vector3& lossyScale) const = 0;
    // The fields changed: rebuild the shape at the next physics update.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vector3 center_{0.f};

    // Simulation state, kept by PhysicsWorld
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btConvexShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when static or a trigger
    Rigidbody* attached_ = nullptr;              // body it belongs to (a trigger's too)
    Vector3 shapeScale_{0.f};
    uint64_t syncVersion_ = 0;
    uint64_t syncRevision_ = 0;  // the world cache that matched syncVersion_ (0: none)
    long movedStep_ = -1;  // the physics step that last placed the standalone object
    // The objects above and the bodies in the world when attached_ was last found
    // (bodyEpoch_ 0: never): while neither changed, the nearest body is the same.
    uint64_t lineage_ = 0;
    uint64_t bodyEpoch_ = 0;
    int id_ = 0;
    int layer_ = 0;
    bool listed_ = false;  // in PhysicsWorld's list of static colliders and triggers
    bool inShape_ = false;
    // Listed, watching its own object, and told of nothing since the last push: the push
    // may pass it by.
    bool quiet_ = false;
    // Watches its object when that is below its body's: a change there is the body's.
    // A static collider or trigger watches its own object when no body does.
    void SceneObjectChanged(SceneObject&) override;
    bool inWorld_ = false;
    bool simulated_ = false;
    bool dirty_ = false;
    bool shapeDirty_ = true;
};

} // namespace engine
