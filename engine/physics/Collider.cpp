/*
 * Connects a collider to PhysicsWorld: Awake registers it, setters flag what changed, and
 * destruction unregisters it. A null physics_ means no world has to be told, and the attached body
 * is then looked up in the object hierarchy.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/ObjectWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

SKY_ABSTRACT_COMPONENT(Collider, Component);

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_) physics_->Unregister(*this);
    // The object's watcher may be someone else, so it is cleared only when it is this collider;
    // otherwise the object would keep a dangling pointer.
    if (gameObject().watcher() == this) gameObject().SetWatcher(nullptr);
}

void Collider::SceneObjectChanged(SceneObject&) {
    quiet_ = false;
    // A trigger can have an attached body but keeps its own collision object, so its movement is
    // no change to the body.
    if (physics_ && attached_ && !isTrigger_) physics_->MarkChanged(*attached_);
}

void Collider::Awake() {
    if (PhysicsWorld* w = world().GetSystem<PhysicsWorld>()) w->Register(*this);
}

void Collider::OnDestroy() {
    if (physics_) physics_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physics_) physics_->MarkDirty(*this);
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (physics_) physics_->MarkDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The cached body counts only while the collider is not dirty; until the pending update has
    // run, the nearest body is searched for afresh.
    if (physics_ && !dirty_) return attached_;
    if (physics_) return PhysicsWorld::NearestBody(*this);
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return Bounds();
    const Transform& t = transform();
    return WorldBounds(t.localToWorldMatrix(), t.lossyScale());
}

} // namespace engine
