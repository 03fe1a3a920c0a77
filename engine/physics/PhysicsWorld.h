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
#include "engine/physics/ContactTracker.h"

struct btBroadphasePair;
struct btDispatcherInfo;
class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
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
    // The collider of `o` that was hit; `child` is the compound child index or -1.
    static Collider* ColliderOf(const btCollisionObject* o, int child);
    // Whether a query against `mask` can hit anything of `o`.
    static bool MayHit(const btCollisionObject* o, uint32_t mask, bool triggers);
    struct LayerFilter;
    // What the pair filter needs to know of a collision object.
    struct Side {
        uint32_t layers = 0;
        const Rigidbody* body = nullptr;
        const SceneObject* object = nullptr;  // the body's, or the standalone collider's
        bool trigger = false;
        bool dynamic = false;
    };

    // A contact gathered before the calls; side 0 is the manifold's first object.
    struct PendingContact {
        Ref<Collider> collider[2];
        Ref<Rigidbody> body[2];
        bool trigger = false;
        Vector3 impulseOn0{0.f};
        float relativeVelocity = 0.f;
        std::vector<ContactPoint> points;  // seen from side 0
    };

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    Vector3 gravity_{0.f, -9.81f, 0.f};

    std::vector<Rigidbody*> bodies_;      // parents before children, for the write-back
    std::vector<Collider*> standalone_;   // static colliders and triggers
    std::vector<CharacterJoint*> joints_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<CharacterJoint*> dirtyJoints_;
    std::vector<Rigidbody*> deferredMoves_;
    // The push visits only these: the bodies awake after the last step, and those whose
    // objects (or colliders' objects) changed or that game code touched since.
    std::vector<Rigidbody*> awake_;
    std::vector<Rigidbody*> changed_;
    std::vector<Rigidbody*> visit_;
    // The write-back's order: each body's place in bodies_, by body id; `step` marks a
    // body already taken in this step.
    struct Order {
        uint32_t rank = 0;
        long step = -1;
    };
    std::vector<Order> order_;
    std::vector<Rigidbody*> projected_;  // bodies the joints moved in this step
    // The joints that may project (in the world, with a dynamic body to move), in the
    // order of joints_; taken again from joints_ when any of that changes.
    std::vector<CharacterJoint*> projecting_;
    std::vector<Rigidbody*> grouping_;  // GroupJointedBodies' bodies, kept for their storage
    bool projectingDirty_ = true;
    bool rankDirty_ = true;  // bodies_ changed since RankBodies
    std::vector<Rigidbody*> slots_;  // by rank: the bodies the write-back visits
    std::vector<uint64_t> taken_;    // by rank, 64 to a word: which slots are taken
    ContactTracker tracker_;
    std::vector<PendingContact> pending_;
    size_t pendingCount_ = 0;
    std::vector<Ref<Component>> receivers_;
    int nextId_ = 1;
    uint64_t bodyEpoch_ = 1;  // counts bodies joining and leaving (see Collider::bodyEpoch_)
    long steps_ = 0;
    double bulletCpuSeconds_ = 0.0;
    Stats stats_;
    bool countPairs_ = false;
    bool topologyDirty_ = false;
    bool jointGroupsDirty_ = false;
    bool orderDirty_ = false;
    bool shutDown_ = false;

    // Registration, from the components
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void MarkDirty(Rigidbody& rb);
    void MarkChanged(Rigidbody& rb);
    // Watches the objects of the body's colliders that lie below its own.
    void WatchColliders(Rigidbody& rb);
    void Register(Collider& c);
    void Unregister(Collider& c);
    void MarkDirty(Collider& c);
    void Register(CharacterJoint& j);
    void Unregister(CharacterJoint& j);
    void MarkDirty(CharacterJoint& j);
    // Takes the body out and puts it back, so the broadphase sees its new flags.
    void Readd(Rigidbody& rb);

    // Topology
    void Resolve(Collider& c);
    void Detach(Collider& c);
    void Rebuild(Rigidbody& rb);
    void RebuildStandalone(Collider& c);
    void Rebuild(CharacterJoint& j);
    bool EnsureShape(Collider& c, const Vector3& scale);
    void AddToWorld(Rigidbody& rb);
    void RemoveFromWorld(Rigidbody& rb);
    void AddToWorld(Collider& c);
    void RemoveFromWorld(Collider& c);
    void AddToWorld(CharacterJoint& j);
    void RemoveFromWorld(CharacterJoint& j);
    void SortBodies();
    // Gives every body its joint group (see the class comment).
    void GroupJointedBodies();
    static bool OneRagdoll(const Side& a, const Side& b);

    // Step phases
    void PushTransforms();
    bool PushBody(Rigidbody& rb);
    void ApplyPendingMoves(Rigidbody& rb);
    // Velocity at the start of this step (for contacts).
    Vector3 PreStepVelocity(const Rigidbody& rb) const;
    void PushStandalone(Collider& c);
    // Lets the push pass the collider by until its object tells of a change.
    void Quieten(Collider& c);
    void ProjectJoints();
    void ListProjecting();
    void WriteBack();
    void WriteBack(Rigidbody& rb);
    void RankBodies();
    void RefreshBounds(btRigidBody& b);
    void GatherContacts();
    void DispatchContacts();
    void Send(const PendingContact& pc, int side);

    // Poses and filters
    static btTransform BodyPose(const Rigidbody& rb);
    static btTransform ColliderPose(const Collider& c);
    static bool ShapesCollide(const btCollisionShape* a, const btCollisionShape* b);
    static Side SideOf(const btCollisionObject* o);
    static bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b);
    // Bullet's narrow phase, skipped for a known pair of objects that are both placed by
    // game code (static colliders, triggers, kinematic bodies) and neither of which moved
    // in this step: their contact state cannot have changed.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    static bool PlacedAndResting(const btCollisionObject* o);
    static int JointGroupOf(const btCollisionObject* o);
    static PhysicsWorld* WorldOf(const btCollisionObject* o);
    void CountPair(const btCollisionObject* a, const btCollisionObject* b);
    static Rigidbody* NearestBody(const Collider& c);
    // Whether the standalone collider would now belong to another body (or to none).
    bool AttachmentChanged(Collider& c);
};

} // namespace engine
