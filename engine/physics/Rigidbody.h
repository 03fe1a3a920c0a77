#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/data/FieldReader.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;
class CharacterJoint;

// Sane limits of a body's data; beyond them the simulation is meaningless.
constexpr float kMaxMass = 1e6f;
constexpr float kMaxDrag = 1e4f;
class PhysicsWorld;

enum class ForceMode {
    Force = 0,           // mass × distance / s², over the next step
    Acceleration = 1,    // distance / s², over the next step, whatever the mass
    Impulse = 2,         // mass × distance / s, at once
    VelocityChange = 3,  // distance / s, at once, whatever the mass
};

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

// A simulated body. Colliders on its object and on descendants without a body of
// their own make up its shape (one compound when there are several); without any
// collider it still moves and falls, but touches nothing.
//
// Kinematic bodies follow their transform: game code (or MovePosition) moves them and
// the simulation pushes dynamic bodies out of the way. Dynamic bodies are moved by the
// simulation, which writes their pose to the transform after every step; writing the
// transform of a dynamic body teleports it at the next step, keeping its velocity.
//
// A body takes part while its object is active; the component's own enabled flag
// does not matter. Interpolation is recorded but not applied: transforms show the
// pose of the last step.
class Rigidbody : public Component, private SceneObjectWatcher {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Settings
    float mass() const { return mass_; }
    void SetMass(float mass);  // at least 0.001
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Continuous detection keeps fast bodies from passing through thin colliders.
    void SetContinuous(bool on) { SetCollisionDetectionMode(on ? CollisionDetectionMode::Continuous : CollisionDetectionMode::Discrete); }
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // Motion
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body to `position` in the next physics step: a kinematic body travels
    // there (pushing what is in its way), a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    // Pose of the body in the simulation (the transform's until it is simulated).
    Vector3 position() const;
    Quaternion rotation() const;

    // Sleep
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // Colliders that make up the shape, in the order of the compound's children.
    const std::vector<Collider*>& shapeColliders() const { return parts_; }

    // Lifecycle
    void Awake() override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        v("mass", mass_);
        v("isKinematic", isKinematic_);
        v("useGravity", useGravity_);
        v("interpolation", interpolation_);
        v("collisionDetection", collisionDetection_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        if constexpr (ChecksRanges<V>) {
            v.Within("mass", mass_, 0.f, kMaxMass);
            v.Within("drag", drag_, 0.f, kMaxDrag);
            v.Within("angularDrag", angularDrag_, 0.f, kMaxDrag);
        }
    }

private:
    friend class PhysicsWorld;

    // Data
    float mass_ = 1.f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;

    // Simulation state, kept by PhysicsWorld
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> compound_;  // when the shape is not a single collider's own
    std::vector<Collider*> colliders_;            // solid colliders attached to this body
    std::vector<Collider*> parts_;                // those of them in the shape, in child order
    std::vector<CharacterJoint*> joints_;         // joints that use this body
    Vector3 centerOfMass_{0.f};                   // body origin in the object's unscaled frame
    Vector3 scale_{1.f};                          // object's world scale when the shape was built
    float minExtent_ = 0.f;                       // smallest half size of the shape
    uint32_t layerBits_ = 0;                      // layers of the shape's colliders
    uint64_t syncVersion_ = 0;                    // transform chain as physics last saw or wrote it
    uint64_t syncRevision_ = 0;  // the world cache that matched syncVersion_ (0: none)
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    Vector3 preStepVelocity_{0.f};
    int id_ = 0;
    int depth_ = 0;
    int jointGroup_ = 0;  // bodies joined by a chain of joints share it (0: no joints)
    long pushedStep_ = -1;  // the last step whose push visited this body
    bool inWorld_ = false;
    bool simulated_ = false;
    bool dirty_ = false;
    bool wasActive_ = false;
    bool movedThisStep_ = false;
    bool singlePartOnSelf_ = false;
    bool changed_ = false;  // listed to be visited by the next push

    // The body's object (or one of its colliders') changed: visit it in the next push.
    void SceneObjectChanged(SceneObject&) override { Touched(); }
    void Touched();

    void ApplyMassAndFlags();
    void ApplyDamping();
    void ApplyContinuous();
    void Activate();
};

} // namespace engine
