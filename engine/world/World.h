#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/LoadContext.h"

namespace engine {

class TweenManager;
class InputSource;
class TemplateLibrary;
class PlayerPrefs;
class ProgressionReport;
class AudioBackend;
class HapticBackend;

// Services a world makes for itself as it starts: the preference store and progression
// reports (in `dataDir`, or in memory when it is empty), and null audio and haptic
// backends (a window's platform hands it its devices instead).
struct WorldOptions {
    std::filesystem::path assetsDir;   // empty: the build's assets folder
    std::filesystem::path dataDir;     // empty: keep player data in memory only
    bool headless = true;
    float fixedFrameTime = 1.f / 60.f;  // frame time of headless runs
    uint64_t seed = 1;
    bool echoLog = true;
};

// One running game: owns every scene object, steps the frame, loads scenes, and owns
// the systems (physics) and services it starts with. A world is the only context: what
// the static facades keep (Time, Random, Input and Screen, the log, ids, cameras, asset
// caches, the current tweens and physics, player data and report, the devices, every
// service's Instance and the game's events) is the world's own state (WorldLocals),
// reached through the world active on the calling thread (ActiveWorld): each world is
// inside its own calls, and between calls the newest living one of its thread is. So
// several worlds may live at once, stepped in turn on one thread or each on its own
// thread; a world is made, stepped and ended on one thread at a time, and ends on the
// thread that made it.
//
// Files: World.cpp (start, end, services), WorldFrame.cpp (the frame loop and the hook
// lists), WorldObjects.cpp (the object store), WorldDestroy.cpp (destruction),
// WorldInvokes.cpp (delayed calls), WorldRoutines.cpp (routines), WorldLoading.cpp
// (scene loads).
//
// Frame order: input, physics steps (each: FixedUpdate, the physics system's step and
// its contact callbacks), Start for new components, Update, delayed calls by name and
// timed routines, tweens, LateUpdate, deferred destroys, scene loads, render.
//
// Lifetime (the rules every hook may rely on are at Object, Component and ObjectWorld):
// - A destruction batch gathers an object with everything below it (or one component),
//   runs every OnDestroy of the batch, then marks all of it dead at once and takes it out
//   of the hierarchy and of every list the world keeps: the Update, LateUpdate and
//   FixedUpdate lists, the components waiting to start, the queued destroys, the delayed
//   calls and the routines. A batch nested in an outer one's hooks leaves alone what the
//   outer one gathered.
// - The dead are freed when the outermost engine call ends (ObjectWorld::CallScope):
//   each frame phase, each destruction, scene load and Awake is one.
// - Every list is walked by index or through handles, so a hook may change it (add,
//   destroy, stop) while it is walked: what is added waits for the next pass unless said
//   otherwise, what dies is skipped.
// - A frame is not run from inside a frame, nor after Shutdown (refused).
class World final : public ObjectWorld {
public:
    explicit World(WorldOptions options = {});
    ~World() override;

    // For entry points and helpers with no object at hand; components use Of().
    static World* Current() { return static_cast<World*>(ObjectWorld::Current()); }
    // The world that owns an object or component.
    static World& Of(const SceneObject& obj) { return static_cast<World&>(obj.world()); }
    static World& Of(const Component& c) { return Of(c.gameObject()); }
    const WorldOptions& options() const { return options_; }
    std::filesystem::path AssetPath(const std::filesystem::path& relative) const override;

    // Frames
    void RunFrame();                  // at the fixed frame time
    void RunFrame(float unscaledDt);
    void RunFrames(int count);
    bool InFrame() const { return inFrame_; }
    void Shutdown();

    // Scenes
    // Loads a scene now (start-up, tests, the checker); later loads go through
    // RequestLoad. With `faults`, the load's faults are handed back instead of logged,
    // and with `checkConfiguration` every component's configuration faults join them (as
    // for every load the game requests: it reports what --check would).
    // From inside a frame it is allowed too: the old scene's objects die at once, and
    // the destroys already requested are done with them.
    bool LoadSceneNow(const std::string& name, std::vector<LoadError>* faults = nullptr,
                      bool checkConfiguration = false);
    void RequestLoad(const std::string& name);
    const Scene& activeScene() const { return activeScene_; }
    // Raised after a loaded scene's objects have been awakened (also when its file was
    // there but could not be read: then it has no objects; see lastLoad).
    Event<const Scene&, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
    // Raised instead when the scene asked for is not there at all (its name).
    Event<const std::string&>& sceneNotFound() { return sceneNotFound_; }
    // What the latest load found: whether its file could be read, and its faults.
    struct LoadReport {
        std::string scene;
        std::string file;
        bool fileRead = false;
        std::vector<LoadError> faults;
    };
    const LoadReport& lastLoad() const { return lastLoad_; }
    void MarkPersistent(SceneObject* obj) override;
    std::vector<SceneObject*> RootObjects() const override;
    std::vector<SceneObject*> AllObjects() const override;
    SceneObject* FindByPath(std::string_view absolutePath) const override;

    // Objects
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr) override;
    void Destroy(Object* obj) override;
    void DestroyImmediate(Object* obj) override;
    // Awakens components created by a loader (after their references are bound).
    void AwakeComponents(const std::vector<Component*>& components) override;

    // Systems and services
    void AddSystem(std::unique_ptr<WorldSystem> system);
    TweenManager& tweens() { return *tweens_; }
    TemplateLibrary& templates() override { return *templates_; }
    void SetInputSource(std::unique_ptr<InputSource> source);
    // Hands the current source to the caller (to wrap it); the world has none after.
    std::unique_ptr<InputSource> ReleaseInputSource();
    InputSource* inputSource() const { return input_.get(); }

    // Whether the next pass of a per-frame hook would call `c` (listed, wanted, started,
    // alive, active and enabled).
    bool Visits(const Component& c, Component::Hook hook) const;
    // Per-frame hook calls made since the world started (the cost of the dispatch lists).
    uint64_t hookCalls() const { return hookCalls_; }
    // Checks what the lifetime rules promise, between frames: every object and component
    // the world holds is alive and in its place (hierarchy, roots, components), and every
    // list it keeps (hook lists, waiting starts, queued destroys, delayed calls, routines)
    // holds only living members, each where its own record says. Empty when all holds,
    // else what does not. For tests and the lifecycle fuzzer; it walks everything.
    std::string CheckLifetimes() const;
    // Every component of every living object, in hierarchy order.
    std::vector<Component*> AllComponents() const;

    // Delayed calls and routines (used by Component)
    bool Invoke(Component* c, std::string_view name, float delay) override;
    void CancelInvoke(Component* c, const std::string* name) override;
    bool IsInvoking(const Component* c, std::string_view name) const override;
    void StartRoutine(Component* c, Routine routine) override;
    void StopRoutines(Component* c) override;

private:
    struct PendingInvoke {
        Ref<Component> target;
        std::string name;
        float due;
        uint64_t order;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped = false;  // stopped, finished, or its owner gone: never resumed again
    };

    // A place in a dispatch list. `on` says whether the component wants the hook and is
    // enabled, so a pass steps over idle and dead places without reading the component.
    struct HookSlot {
        Component* component;  // null once destroyed
        bool on;
    };
    struct HookList {
        std::vector<HookSlot> slots;  // in creation order
        size_t dead = 0;              // slots whose component is gone
    };
    static constexpr Component::Hook kListHooks[3] = {Component::kUpdateHook, Component::kLateUpdateHook,
                                                      Component::kFixedUpdateHook};
    enum : int { kUpdateList, kLateUpdateList, kFixedUpdateList };
    // The place of `c` in list `k`, or null when it has none (not listed, or dead).
    const HookSlot* PlaceOf(const Component& c, int k) const;
    HookSlot* PlaceOf(const Component& c, int k) {
        return const_cast<HookSlot*>(std::as_const(*this).PlaceOf(c, k));
    }
    // Whether c's place in list `k` is on: the hook is wanted and c is enabled.
    static bool On(const Component& c, int k) { return (c.wanted_ & kListHooks[k]) && c.enabled_; }

    void RegisterComponent(Component* c) override;
    void HooksWantedChanged(Component* c) override;
    void RunFixedSteps();
    // Calls `hook` on every started, live, active and enabled component of list `k` whose
    // place was there when the pass began and is on when the pass reaches it.
    void RunHook(int k, void (Component::*hook)());
    void RunStarts();
    void RunInvokes();
    void RunRoutines();
    void SweepRoutines();
    void ProcessDestroys();
    void DestroyBatch(const std::vector<Object*>& batch);
    void FreeDead() override;
    void ProcessSceneLoad();
    void UnloadNonPersistent();
    void Detach(SceneObject* obj) override;
    void AttachRoot(SceneObject* obj, int scene) override;
    void CompactComponents();

    WorldOptions options_;
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> objects_;
    std::map<int, std::vector<SceneObject*>> roots_;  // by scene handle; 0 = kept across loads
    // Dispatch lists for Update, LateUpdate and FixedUpdate (kListHooks): the components
    // whose class overrides the hook, in creation order. A component keeps its place for
    // life, so leaving and rejoining is a flag and the order never changes.
    HookList lists_[3];
    uint64_t hookCalls_ = 0;
    // Waiting to start, in creation order; null where one started or died.
    std::vector<Component*> pendingStart_;
    std::vector<Object*> pendingDestroy_;  // living objects only: the dead leave at once
    // The dead, freed when the outermost engine call ends (FreeDead).
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<PendingInvoke> invokes_;
    // The calls of the delayed-call phase under way, in order; `dueNext_` is the one
    // running. A cancelled one loses its target.
    std::vector<PendingInvoke> dueInvokes_;
    size_t dueNext_ = 0;
    uint64_t invokeOrder_ = 0;
    // Never shortened while a routine step is under way (`routineDepth_`), so positions
    // hold and no frame on the stack is freed; stopped ones are swept after.
    std::vector<RoutineEntry> routines_;
    int routineDepth_ = 0;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<InputSource> input_;
    std::unique_ptr<PlayerPrefs> prefs_;
    std::unique_ptr<ProgressionReport> report_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<HapticBackend> haptics_;
    Scene activeScene_;
    int nextSceneHandle_ = 1;
    std::string requestedScene_;
    Event<const Scene&, LoadSceneMode> sceneLoaded_;
    Event<const std::string&> sceneNotFound_;
    LoadReport lastLoad_;
    float fixedAccumulator_ = 0.f;
    bool inFrame_ = false;
    bool shutDown_ = false;
    bool compactNeeded_ = false;
};

} // namespace engine
