#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

enum class Space { World = 0, Self = 1 };

// Placement of a scene object relative to its parent. The world matrix and rotation
// are cached and computed on the first read after a change: a local write, or a
// re-parenting, clears the caches of the object and everything below it, so a write
// is seen at once everywhere. A valid cache implies valid caches all the way up, so
// clearing stops at the first object already cleared.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& gameObject() const { return *owner_; }

    // Local values
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // World values
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vectors::Forward; }
    Vector3 right() const { return rotation() * Vectors::Right; }
    Vector3 up() const { return rotation() * Vectors::Up; }

    const Matrix4& localToWorldMatrix() const;
    const Matrix4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    // Turns forward (+z) towards the point, with up as close to `worldUp` as possible.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vectors::Up);
    // Rotates by `degrees` about `axis`, the axis read in local (Self) or world space.
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    // Rotates by Euler angles (z, x, y) in local or world space.
    void Rotate(const Vector3& eulers, Space space = Space::Self);

    // Hierarchy (forwards to the scene object)
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;

    // Bumped on every local write that changes a value; lets systems notice transforms
    // that game code moved.
    uint64_t version() const { return version_; }
    // Names the world cache now held (0: none). Two reads that see the same non-zero
    // value saw no write to this transform or any above it in between.
    uint64_t cacheRevision() const { return worldValid_ ? worldRevision_ : 0; }

private:
    friend class SceneObject;
    void Touch();
    // Forgets the world-space caches of this transform and of every one below it.
    void InvalidateWorld();
    void UpdateWorld() const;
    SceneObject* owner_;
    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f};
    // The Euler angles last written, so a read gives back what was set (350 stays 350).
    std::optional<Vector3> eulerHint_;
    uint64_t version_ = 0;
    // World-space caches (see the class comment).
    mutable Matrix4 world_{1.f};
    mutable Matrix4 worldInverse_{1.f};
    mutable Quaternion worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable uint64_t worldRevision_ = 0;
    mutable bool worldValid_ = false;
    mutable bool inverseValid_ = false;
};

} // namespace engine
