/*
 * Turns local position, rotation and scale into world values, and world writes back into local
 * ones. The placement setters end in local writes; when a value differs, Touch bumps the version
 * and clears the world caches downwards, telling watchers on the way. Reads refill a cache on
 * demand, going up through the parents first. The hierarchy itself lives in the scene objects, so
 * parents and children are asked for through the owner.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
float Wrap360(float a) {
    float r = std::fmod(a, 360.f);
    if (r < 0.f) r += 360.f;
    // A tiny negative such as -1e-9 plus 360 rounds to 360 in float, so it is brought back to 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}
Vector3 Wrap360(const Vector3& v) { return {Wrap360(v.x), Wrap360(v.y), Wrap360(v.z)}; }
} // namespace

void Transform::Touch() {
    ++version_;
    InvalidateWorld();
}

void Transform::InvalidateWorld() {
    if (!worldValid_) return;
    // Cleared before the watcher is told, so that it reads the new placement rather than the stale
    // one.
    worldValid_ = false;
    inverseValid_ = false;
    owner_->TellWatcher();
    for (SceneObject* c : owner_->children()) c->transform().InvalidateWorld();
}

void Transform::UpdateWorld() const {
    const Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4(1.f), localScale_);
    if (const Transform* p = parent()) {
        // Asking the parent for its matrix fills the parent's cache first, which keeps the rule
        // that the early return in InvalidateWorld relies on.
        world_ = p->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    ++worldRevision_;
    worldValid_ = true;
}

// A write of the value already held is no change: no version bump, caches stay (an
// animated limb at rest, a pinned object, keep their bodies asleep).
void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    const Quaternion n = glm::normalize(q);
    // Dropped even when the rotation is unchanged, so that the angles read next come from the
    // quaternion.
    eulerHint_.reset();
    if (n == localRotation_) return;
    localRotation_ = n;
    Touch();
}

Vector3 Transform::localEulerAngles() const { return eulerHint_ ? *eulerHint_ : QuatToEuler(localRotation_); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    const Quaternion q = EulerToQuat(degrees);
    // Kept even when the rotation is the same, since different angles can describe it; 370 reads
    // back as 10.
    eulerHint_ = Wrap360(degrees);
    if (q == localRotation_) return;
    localRotation_ = q;
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (!worldValid_) UpdateWorld();
    return world_;
}

const Matrix4& Transform::worldToLocalMatrix() const {
    if (!worldValid_) UpdateWorld();
    if (!inverseValid_) {
        worldInverse_ = glm::inverse(world_);
        inverseValid_ = true;
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    // Needs only the parent's matrix, so this transform's own cache stays as it is. Under an
    // unrotated parent at x 10 with scale 2, a local x of 3 gives 16.
    if (Transform* p = parent()) return p->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(const Vector3& pos) {
    SetLocalPosition(parent() ? parent()->InverseTransformPoint(pos) : pos);
}

Quaternion Transform::rotation() const {
    if (!worldValid_) UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    SetLocalRotation(parent() ? glm::inverse(parent()->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const {
    if (!parent()) return localEulerAngles();
    return QuatToEuler(rotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    if (!parent()) {
        SetLocalEulerAngles(degrees);
        return;
    }
    SetRotation(EulerToQuat(degrees));
}

Vector3 Transform::lossyScale() const {
    // Multiplies the scales axis by axis up the chain and ignores the rotations between them, so
    // it is only approximate below a rotated object whose parent has an uneven scale.
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // So short a direction has no usable heading, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        // Multiplied on the right, the turn is about the object's own axes; on the left, as below,
        // about the world's.
        SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
    } else {
        SetRotation(AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    const Quaternion q = EulerToQuat(eulers);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& c = owner_->children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = owner_->Find(path);
    return o ? &o->transform() : nullptr;
}

} // namespace engine
