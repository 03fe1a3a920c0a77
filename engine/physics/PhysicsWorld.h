#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Collision.h"

struct btDispatcherInfo;
class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btTransform;

namespace engine {

class CharacterJoint;
class Collider;
class Component;
class Rigidbody;
class SceneObject;

// The simulation: owns the Bullet world and keeps it in step with the components.
//
// Each fixed step (after every FixedUpdate of that step):
//  1. bodies, colliders and joints added or removed since the last step join or leave;
//     transforms that game code wrote since are pushed in (kinematic bodies travel
//     there, dynamic bodies and static colliders are placed there); layer changes
//     take effect;
//  2. Bullet advances exactly one step of `dt`;
//  3. projected joints put their bodies back on their anchors; dynamic bodies write
//     their poses to their transforms;
//  4. contact calls: OnCollisionEnter / OnTriggerEnter, once for each pair of objects
//     that began touching in this step, to every enabled component of each collider's
//     object and of its body's object (when that is another object) whose class
//     overrides one of the two. A trigger never reports what hangs below its own object.
//
// Bodies joined by a chain of character joints (the limbs of one ragdoll) never
// collide with each other: the joint limits keep the limbs apart, and those pairs were
// half of the narrow phase of a busy level. Triggers still see them.
//
// Kinematic bodies left alone for two seconds fall asleep like dynamic ones; moving
// one (its transform, or MovePosition) wakes it, and it wakes what it touches.
//
// Contact calls may change bodies and destroy anything: every contact of the step is
// gathered before the first call, and a call is skipped when either collider, or the
// receiving component, is gone or being destroyed by then.
class PhysicsWorld final : public WorldSystem {
public:
    // Bodies slower than these (world units and radians per second) for two seconds
    // fall asleep.
    static constexpr float kSleepLinearSpeed = 0.1f;
    static constexpr float kSleepAngularSpeed = 0.1f;

    // The first physics world made while a world is active is that world's (the one
    // Physics:: queries and the colliders reach) until it shuts down; each world makes
    // its own as it starts.
    PhysicsWorld();
    ~PhysicsWorld() override;
    static PhysicsWorld* Current();

    // The step
    void FixedStep(float dt) override;
    void Shutdown() override;
    long stepCount() const { return steps_; }
    // CPU seconds this thread spent inside Bullet's own step so far (for benchmarks:
    // the rest of a frame is the engine's and the game's).
    double bulletCpuSeconds() const { return bulletCpuSeconds_; }

    // Diagnostics for benchmarks: how much work the steps did. Pair tests are counted
    // only while counting is on (it costs a map look-up per tested pair).
    struct Stats {
        long bodySteps = 0;     // bodies in the world, summed over the steps
        long bodiesPushed = 0;  // of those, visited by the push before the step
        long awakeSteps = 0;    // awake dynamic or kinematic bodies, summed over the steps
        long pairTests = 0;     // narrow-phase tests run
        long pairsSkipped = 0;  // known pairs left alone (both placed and resting)
        // Narrow-phase tests by "shape/shape layer/layer", when counting.
        std::map<std::string, long> pairsByKind;
    };
    const Stats& stats() const { return stats_; }
    void SetPairCounting(bool on) { countPairs_ = on; }

    // Settings
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // Brings in bodies, colliders and joints added or removed since the last step
    // (queries call it, so new colliders can be hit before they have been stepped).
    void SyncTopology();

    // For queries
    // Whether a query against `mask` can hit this collider.
    static bool Hittable(const Collider& c, uint32_t mask, bool triggers);

private:
    friend class Rigidbody;
    friend class Collider;
    friend class CharacterJoint;
    // Bullet's side, for the engine's queries (engine/physics/PhysicsBackend.h).
    friend struct PhysicsBackend;

    // The parts of the simulation, each with a header of its own in this folder, by the
    // phases of the class comment (2., Bullet's own step, is DynamicsWorld.h). They keep
    // their own state and reach one another through the world that owns them.
    class BodyRegistry;        // which bodies, colliders and joints take part
    class TopologyBuilder;     // 1. what joined, left or changed, built in Bullet
    class TransformPush;       // 1. transforms pushed into Bullet
    class RagdollJoints;       // 3. joints' projection; the groups of jointed bodies
    class TransformWriteBack;  // 3. poses written back to the transforms
    class ContactDispatch;     // 4. contact calls
    struct PairRules;          // which pairs meet (Bullet's pair filter and narrow phase)

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;  // a physics_internal::DynamicsWorld
    std::unique_ptr<btOverlapFilterCallback> filter_;
    Vector3 gravity_{0.f, -9.81f, 0.f};

    std::unique_ptr<BodyRegistry> registry_;
    std::unique_ptr<TopologyBuilder> topology_;
    std::unique_ptr<TransformPush> push_;
    std::unique_ptr<RagdollJoints> joints_;
    std::unique_ptr<TransformWriteBack> writeBack_;
    std::unique_ptr<ContactDispatch> contacts_;

    long steps_ = 0;
    double bulletCpuSeconds_ = 0.0;
    Stats stats_;
    bool countPairs_ = false;
    bool shutDown_ = false;

    // Registration, from the components
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void MarkDirty(Rigidbody& rb);
    void MarkChanged(Rigidbody& rb);
    void Register(Collider& c);
    void Unregister(Collider& c);
    void MarkDirty(Collider& c);
    void Register(CharacterJoint& j);
    void Unregister(CharacterJoint& j);
    void MarkDirty(CharacterJoint& j);
    // Takes the body out and puts it back, so the broadphase sees its new flags.
    void Readd(Rigidbody& rb);
    // The body a collider belongs to: the nearest one on its object or above it.
    static Rigidbody* NearestBody(const Collider& c);

    // Poses in Bullet: a body's is its centre of mass, a standalone collider's its shape's.
    static btTransform BodyPose(const Rigidbody& rb);
    static btTransform ColliderPose(const Collider& c);
    // The collider of `o` that was hit; `child` is the compound child index or -1.
    static Collider* ColliderOf(const btCollisionObject* o, int child);
    // Whether a query against `mask` can hit anything of `o`.
    static bool MayHit(const btCollisionObject* o, uint32_t mask, bool triggers);
};

} // namespace engine
