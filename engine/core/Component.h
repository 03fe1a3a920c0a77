#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider;
struct Collision;

// Base of every component. The engine alone calls the hooks, in this order within a
// frame: FixedUpdate (each physics step, then contacts: OnCollisionEnter and
// OnTriggerEnter), Start (once, before the first Update), Update, LateUpdate.
//
// - Awake runs when the component is created: at once for AddComponent, and after
//   every object of a loaded scene or template exists and its references are bound.
//   It runs whether or not the object is active.
// - Inactive objects and disabled components get no Start, Update, LateUpdate,
//   FixedUpdate or contact calls; a component waits to start until it is both active
//   and enabled.
// - OnDestroy runs when the component or its object is destroyed, before anything of
//   that destruction batch is dead, so Refs to objects dying alongside still read.
//
// What any hook, delayed call or routine may do, to any object, at any moment (the
// world keeps every combination safe; see Object for the stages of a life):
// - Destroy anything, deferred or at once (ObjectWorld::Destroy, DestroyImmediate), its
//   own object from its own hooks and OnDestroy included. A component that destroys its
//   own object at once can still read itself and that object, now dead, until its hook
//   returns; it must not keep them.
// - Create objects and add components, anywhere but on a dying or dead object (refused:
//   null). An added component's Awake runs at once; its Start comes in this frame's
//   start phase if that is still to come, else in the next frame.
// - Re-parent any living object, not a dying one nor under one (refused).
// - Start and stop routines, issue and cancel delayed calls, on any living component
//   (a dying or dead one refuses them); see below for when they run.
// - Load a scene at once (World::LoadSceneNow): the old scene's objects die as by
//   DestroyImmediate, the hook's own object possibly among them.
// A hook that destroys something whose hooks are under way further up the stack (an
// Update that destroys the object whose OnDestroy called it) is allowed too: the hooks
// under way run to their end on memory that stays valid, and no hook of a dead
// component is called again.
class Component : public Object {
public:
    // The per-frame hooks a class overrides; the world visits a component only for
    // those (a class the registry does not know is visited for all of them).
    enum Hook : uint8_t {
        kUpdateHook = 1,
        kLateUpdateHook = 2,
        kFixedUpdateHook = 4,
        kContactHooks = 8,  // OnCollisionEnter or OnTriggerEnter
        kAllHooks = 15,
    };

    Component() = default;
    ~Component() override = default;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
    uint8_t hooks() const { return hooks_; }

    // A component with nothing to do for now leaves the world's lists for some of its
    // per-frame hooks (kUpdateHook, kLateUpdateHook, kFixedUpdateHook, or'ed) and
    // rejoins them when it has work again, so idle components cost the frame nothing.
    // Cheap, and safe from inside any hook, that same list's included. It takes effect
    // at once: within a pass under way, a component whose place is still ahead is called
    // (or skipped) in that pass, one whose place has gone by from the next pass on. A
    // rejoining component keeps its place in creation order. The choice outlives being
    // disabled or deactivated, and a hook the class does not override stays unvisited.
    void WantHooks(uint8_t hooks, bool want);
    bool WantsHook(Hook hook) const { return (wanted_ & hook) != 0; }
    // The world that owns the component's object.
    ObjectWorld& world() const { return object_->world(); }

    // Lifecycle hooks
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnDestroy() {}

    // What is wrong with this component's data (a missing child, a missing template);
    // shown by the level checker. Must not change anything.
    virtual void ConfigurationFaults(std::vector<std::string>& faults) const {}

    // By-name delayed calls: `name` must be an operation registered for this class.
    // A delay of 0 runs the call in this frame's delayed-call phase if that phase is
    // still to come, else in the next frame; never inside the caller's own chain.
    // CancelInvoke drops pending calls, also those already due in the delayed-call phase
    // under way; IsInvoking is true from Invoke until the call has run (so also while it
    // runs) or is cancelled. Calls of a destroyed component are dropped with it.
    bool Invoke(std::string_view name, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Timed routines: the first step runs at once, inside StartRoutine. A routine
    // whose component stops it, is destroyed, or is inactive or disabled is not resumed
    // (the last two only while they last); a stopped routine never runs again, even when
    // it is stopped from another routine's step in the same frame.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Shortcuts
    template <class T>
    T* GetComponent() const { return object_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInChildren() const { return object_->GetComponentInChildren<T>(); }

    static void Destroy(Component* c);  // at the end of the frame

private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    uint8_t hooks_ = kAllHooks;
    uint8_t wanted_ = kAllHooks;
    // This component's places in the world's Update, LateUpdate and FixedUpdate lists.
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t slots_[3] = {kNoSlot, kNoSlot, kNoSlot};
};

} // namespace engine
