#include "engine/world/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/haptics/NullHapticBackend.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/report/ProgressionReport.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/DefaultSystems.h"

namespace engine {

namespace {
constexpr float kMaxFrameTime = 1.f / 3.f;  // a stalled frame never runs more physics than this
constexpr int kMaxFixedStepsPerFrame = 16;
} // namespace

World::World(WorldOptions options) : options_(std::move(options)) {
    if (options_.assetsDir.empty()) options_.assetsDir = SKYBEAM_ASSETS_DIR;
    MakeCurrent();
    // Process-wide state starts afresh with each world, whatever the last one left:
    // two runs in a row see the same ids, screen and statics.
    StaticReset::RunAll();
    Object::ResetIds();
    Screen::Reset();
    Log::SetEcho(options_.echoLog);
    Time::Reset();
    Random::Seed(options_.seed);
    Input::Reset();
    ProjectSettings::Load(AssetPath("project.json"));
    Time::SetFixedDeltaTime(ProjectSettings::Get().fixedTimestep);
    tweens_ = std::make_unique<TweenManager>();
    TweenManager::SetCurrent(tweens_.get());
    templates_ = std::make_unique<TemplateLibrary>(AssetPath("templates"));
    input_ = std::make_unique<ScriptedInputSource>();
    if (!PlayerPrefs::Current()) {
        prefs_ = options_.dataDir.empty() ? PlayerPrefs::InMemory() : PlayerPrefs::Open(options_.dataDir);
        PlayerPrefs::SetCurrent(prefs_.get());
    }
    if (!ProgressionReport::Current()) {
        report_ = options_.dataDir.empty() ? ProgressionReport::InMemory() : ProgressionReport::Open(options_.dataDir);
        ProgressionReport::SetCurrent(report_.get());
    }
    if (!AudioBackend::Current()) {
        audio_ = std::make_unique<NullAudioBackend>();
        AudioBackend::SetCurrent(audio_.get());
    }
    if (!HapticBackend::Current()) {
        haptics_ = std::make_unique<NullHapticBackend>();
        HapticBackend::SetCurrent(haptics_.get());
    }
    CreateDefaultSystems(*this);
}

World::~World() { Shutdown(); }

std::filesystem::path World::AssetPath(const std::filesystem::path& relative) const {
    return options_.assetsDir / relative;
}

void World::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& s : systems_) s->Shutdown();
    // Destroy everything (hooks run), then drop pending work.
    std::vector<Object*> all;
    for (auto& [scene, roots] : roots_)
        for (SceneObject* r : roots) all.push_back(r);
    DestroyBatch(all);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invokes_.clear();
    if (tweens_) tweens_->KillAll(false);
    systems_.clear();
    // A world replaced by a newer one leaves the newer one's statics alone.
    if (!ObjectWorld::Current() || ObjectWorld::Current() == this) StaticReset::RunAll();
    if (prefs_ && PlayerPrefs::Current() == prefs_.get()) PlayerPrefs::SetCurrent(nullptr);
    if (report_ && ProgressionReport::Current() == report_.get()) ProgressionReport::SetCurrent(nullptr);
    if (audio_ && AudioBackend::Current() == audio_.get()) AudioBackend::SetCurrent(nullptr);
    if (haptics_ && HapticBackend::Current() == haptics_.get()) HapticBackend::SetCurrent(nullptr);
    if (TweenManager::Current() == tweens_.get()) TweenManager::SetCurrent(nullptr);
    StopBeingCurrent();
}

void World::AddSystem(std::unique_ptr<WorldSystem> system) { systems_.push_back(std::move(system)); }

void World::SetInputSource(std::unique_ptr<InputSource> source) { input_ = std::move(source); }

std::unique_ptr<InputSource> World::ReleaseInputSource() { return std::move(input_); }

// ---------------------------------------------------------------------------------
// Frames

void World::RunFrame() { RunFrame(options_.fixedFrameTime); }

void World::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void World::RunFrame(float unscaledDt) {
    if (shutDown_) return;
    inFrame_ = true;
    Time::BeginFrame(std::min(unscaledDt, kMaxFrameTime));
    if (input_) Input::BeginFrame(*input_);
    RunFixedSteps();
    RunStarts();
    RunHook(kUpdateList, &Component::Update);
    RunInvokes();
    RunRoutines();
    tweens_->Update(Time::deltaTime(), Time::unscaledDeltaTime());
    RunHook(kLateUpdateList, &Component::LateUpdate);
    ProcessDestroys();
    ProcessSceneLoad();
    for (auto& s : systems_) s->EndFrame();
    for (auto& s : systems_) s->Render();
    if (compactNeeded_) CompactComponents();
    inFrame_ = false;
}

void World::RunFixedSteps() {
    const float step = Time::fixedDeltaTime();
    fixedAccumulator_ += Time::deltaTime();
    for (int steps = 0; fixedAccumulator_ >= step; ++steps) {
        // A tiny step or a huge time scale must not stall the frame: past the cap, the
        // backlog is dropped and the game runs slower than the clock.
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.f;
            break;
        }
        fixedAccumulator_ -= step;
        Time::BeginFixedStep();
        RunHook(kFixedUpdateList, &Component::FixedUpdate);
        for (auto& s : systems_) s->FixedStep(step);
        Time::EndFixedStep();
    }
}

void World::RunHook(int k, void (Component::*hook)()) {
    // Indexed, and the place re-read each time: a hook may add components (they join the
    // list's end, for the next pass), and adding may move the list.
    const std::vector<HookSlot>& slots = lists_[k].slots;
    for (size_t i = 0, n = slots.size(); i < n; ++i) {
        if (!slots[i].on) continue;
        Component* c = slots[i].component;
        if (c->started_ && !c->destroying_ && c->isActiveAndEnabled()) {
            ++hookCalls_;
            (c->*hook)();
        }
    }
}

const World::HookSlot* World::PlaceOf(const Component& c, int k) const {
    const uint32_t slot = c.slots_[k];
    const auto& slots = lists_[k].slots;
    // A dead component's place is already off and may be someone else's after compaction.
    if (slot == Component::kNoSlot || slot >= slots.size() || slots[slot].component != &c) return nullptr;
    return &slots[slot];
}

bool World::Visits(const Component& c, Component::Hook hook) const {
    for (int k = 0; k < 3; ++k) {
        if (kListHooks[k] != hook) continue;
        const HookSlot* place = PlaceOf(c, k);
        return place && place->on && c.started_ && !c.destroying_ && c.IsAlive() && c.isActiveAndEnabled();
    }
    return false;
}

void World::RunStarts() {
    // Start may create components; those join this pass.
    std::vector<Component*> waiting;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->destroying_ || !c->IsAlive()) continue;
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(c);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    pendingStart_ = std::move(waiting);
}

void World::RegisterComponent(Component* c) {
    const ComponentType* type = ComponentRegistry::Get().Of(*c);
    c->hooks_ = type ? type->hooks : uint8_t{Component::kAllHooks};
    for (int k = 0; k < 3; ++k) {
        if (!(c->hooks_ & kListHooks[k])) continue;
        auto& slots = lists_[k].slots;
        c->slots_[k] = static_cast<uint32_t>(slots.size());
        slots.push_back({c, On(*c, k)});
    }
    pendingStart_.push_back(c);
}

void World::HooksWantedChanged(Component* c) {
    for (int k = 0; k < 3; ++k)
        if (HookSlot* place = PlaceOf(*c, k)) place->on = On(*c, k);
}

void World::CompactComponents() {
    std::erase(pendingStart_, nullptr);
    // Dead places cost a pass only a flag each, so a list is closed up once they are many;
    // the survivors learn their new places.
    for (int k = 0; k < 3; ++k) {
        HookList& list = lists_[k];
        if (list.dead == 0 || list.dead * 4 < list.slots.size()) continue;
        size_t out = 0;
        for (const HookSlot& s : list.slots) {
            if (!s.component) continue;
            s.component->slots_[k] = static_cast<uint32_t>(out);
            list.slots[out++] = s;
        }
        list.slots.resize(out);
        list.dead = 0;
    }
    compactNeeded_ = false;
}

// ---------------------------------------------------------------------------------
// Delayed calls by name

bool World::Invoke(Component* c, std::string_view name, float delay) {
    const ComponentType* type = ComponentRegistry::Get().Of(*c);
    if (!type || !type->FindOperation(name)) {
        Log::Error("Invoke: " + std::string(ComponentRegistry::Get().NameOf(*c)) + " has no operation \"" + std::string(name) + "\"");
        return false;
    }
    invokes_.push_back({Ref<Component>(c), std::string(name), Time::time() + std::max(0.f, delay), invokeOrder_++});
    return true;
}

void World::CancelInvoke(Component* c, const std::string* name) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) {
        return p.target.get() == c && (!name || p.name == *name);
    });
}

bool World::IsInvoking(const Component* c, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.target.get() == c && p.name == name; });
}

void World::RunInvokes() {
    // Only calls issued before this phase began are due now.
    const uint64_t limit = invokeOrder_;
    const float now = Time::time();
    std::vector<PendingInvoke> due;
    std::erase_if(invokes_, [&](PendingInvoke& p) {
        if (!p.target) return true;
        if (p.order >= limit || p.due > now) return false;
        due.push_back(std::move(p));
        return true;
    });
    std::stable_sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due) {
        Component* c = p.target.get();
        if (!c || c->destroying_) continue;
        const ComponentType* type = ComponentRegistry::Get().Of(*c);
        if (const Operation* op = type ? type->FindOperation(p.name) : nullptr) (*op)(c);
    }
}

// ---------------------------------------------------------------------------------
// Timed routines

void World::StartRoutine(Component* c, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    routines_.push_back({Ref<Component>(c), h, false});
    const size_t index = routines_.size() - 1;
    Routine::Handle outer = runningRoutine_;
    runningRoutine_ = h;
    h.resume();
    runningRoutine_ = outer;
    // The vector may have grown during the first step.
    if (h.done() && !routines_[index].stopped) routines_[index].stopped = true;
    SweepRoutines();
}

void World::StopRoutines(Component* c) {
    for (auto& r : routines_)
        if (r.owner.get() == c) r.stopped = true;
    SweepRoutines();
}

void World::SweepRoutines() {
    std::erase_if(routines_, [&](RoutineEntry& r) {
        const bool gone = r.stopped || !r.owner;
        if (!gone) return false;
        // A routine cannot free its own frame while it runs; it goes on the next sweep.
        if (r.handle == runningRoutine_) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
}

void World::RunRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& r = routines_[i];
        if (r.stopped || !r.owner) continue;
        Component* owner = r.owner.get();
        if (owner->destroying_ || !owner->isActiveAndEnabled()) continue;
        auto& promise = r.handle.promise();
        if (promise.waitUntil >= 0.f && Time::time() < promise.waitUntil) continue;
        if (promise.waitUntilReal >= 0.f && Time::unscaledTime() < promise.waitUntilReal) continue;
        promise.waitUntil = promise.waitUntilReal = -1.f;
        Routine::Handle h = r.handle;
        runningRoutine_ = h;
        h.resume();
        runningRoutine_ = {};
        if (h.done()) routines_[i].stopped = true;
    }
    SweepRoutines();
}

// ---------------------------------------------------------------------------------
// Objects and destruction

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    // A child lives in its parent's world.
    if (parent && parent->world_ != this) return parent->world_->CreateObject(std::move(name), parent);
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = obj.get();
    objects_[raw] = std::move(obj);
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        AttachRoot(raw, activeScene_.handle > 0 ? activeScene_.handle : 0);
    }
    return raw;
}

void World::AttachRoot(SceneObject* obj, int scene) {
    obj->scene_ = scene;
    roots_[scene].push_back(obj);
}

void World::Detach(SceneObject* obj) {
    if (obj->parent_) {
        auto& siblings = obj->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), obj), siblings.end());
        obj->parent_ = nullptr;
    } else {
        auto it = roots_.find(obj->scene_);
        if (it != roots_.end()) std::erase(it->second, obj);
    }
}

void World::MarkPersistent(SceneObject* obj) {
    SceneObject* root = obj->Root();
    if (root->scene_ == 0) return;
    Detach(root);
    AttachRoot(root, 0);
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& [scene, roots] : roots_) out.insert(out.end(), roots.begin(), roots.end());
    return out;
}

std::vector<SceneObject*> World::AllObjects() const {
    std::vector<SceneObject*> out;
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
        out.push_back(o);
        for (SceneObject* c : o->children_) walk(c);
    };
    for (SceneObject* r : RootObjects()) walk(r);
    return out;
}

SceneObject* World::FindByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* r : RootObjects()) {
        if (r->destroying_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void World::Destroy(Object* obj) {
    if (!obj || obj->destroying_ || !obj->IsAlive()) return;
    obj->destroying_ = true;
    pendingDestroy_.push_back(obj);
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive() || dying_.count(obj)) return;
    std::erase(pendingDestroy_, obj);
    DestroyBatch({obj});
}

void World::ProcessDestroys() {
    while (!pendingDestroy_.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroy_);
        DestroyBatch(std::move(batch));
    }
}

void World::DestroyBatch(std::vector<Object*> batch) {
    // Gather every object and component that dies, then run all OnDestroy hooks, then
    // free: a hook can still read anything else dying in the same batch.
    // `dying_` spans nested batches: a hook that destroys something already dying in an
    // outer batch must not free it early. A component an outer batch destroys on its own
    // (its OnDestroy destroying its own object at once) stays the outer batch's: this one
    // leaves it alive and keeps its object's memory until the outermost batch ends.
    ++batchDepth_;
    std::vector<SceneObject*> objects;
    std::vector<Component*> comps;
    std::vector<Component*> outerParts;  // components of dying objects that an outer batch owns
    auto& seen = dying_;
    std::function<void(SceneObject*)> gather = [&](SceneObject* o) {
        if (!seen.insert(o).second) return;
        o->destroying_ = true;
        objects.push_back(o);
        for (auto& c : o->components_) {
            if (seen.insert(c.get()).second) {
                c->destroying_ = true;
                comps.push_back(c.get());
            } else {
                outerParts.push_back(c.get());
            }
        }
        for (SceneObject* ch : o->children_) gather(ch);
    };
    for (Object* o : batch) {
        if (!o->IsAlive()) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o)) {
            gather(so);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (seen.insert(c).second) {
                c->destroying_ = true;
                comps.push_back(c);
            }
        }
    }
    // A component named in this batch before its object is this batch's own.
    std::unordered_set<const Component*> outer;
    if (!outerParts.empty()) {
        const std::unordered_set<const Component*> mine(comps.begin(), comps.end());
        for (Component* c : outerParts)
            if (!mine.count(c)) outer.insert(c);
    }
    for (Component* c : comps) {
        StopRoutines(c);
        CancelInvoke(c, nullptr);
        if (c->awoken_) c->OnDestroy();
    }
    for (Component* c : comps) c->MarkDead();
    for (SceneObject* o : objects) {
        o->MarkDead();
        for (auto& c : o->components_)
            if (!outer.count(c.get())) c->MarkDead();
    }
    // Before anything is freed: the dying components leave their places in the hook
    // lists (each knows them), and one pass clears the waiting starts. The dead ones still
    // waiting are this batch's: earlier batches cleared theirs, and outer batches still
    // under way mark theirs dead only after their hooks.
    for (Component* c : comps) {
        for (int k = 0; k < 3; ++k) {
            HookSlot* place = PlaceOf(*c, k);
            if (!place) continue;
            *place = {nullptr, false};
            c->slots_[k] = Component::kNoSlot;
            ++lists_[k].dead;
        }
    }
    for (Component*& c : pendingStart_)
        if (c && !c->IsAlive()) c = nullptr;
    compactNeeded_ = true;
    // Free components of surviving objects; those of dying objects go with them.
    std::unordered_set<const SceneObject*> dyingObjects(objects.begin(), objects.end());
    for (Component* c : comps)
        if (!dyingObjects.count(c->object_)) c->object_->RemoveComponent(c);
    // Detach the tops of dying subtrees (roots in one pass per scene: a level unload
    // ends hundreds of them), then free every dying object.
    bool rootsDie = false;
    for (SceneObject* o : objects) {
        if (!o->parent_)
            rootsDie = true;
        else if (!dyingObjects.count(o->parent_))
            Detach(o);
    }
    if (rootsDie)
        for (auto& [scene, roots] : roots_)
            std::erase_if(roots, [&](SceneObject* r) { return dyingObjects.count(r) > 0; });
    for (Component* c : comps) seen.erase(c);
    for (SceneObject* o : objects) {
        seen.erase(o);
        for (auto& c : o->components_)
            if (!outer.count(c.get())) seen.erase(c.get());
    }
    std::unordered_set<const SceneObject*> holding;
    for (const Component* c : outer) holding.insert(c->object_);
    for (SceneObject* o : objects) {
        auto it = objects_.find(o);
        if (it == objects_.end()) continue;
        if (holding.count(o)) heldObjects_.push_back(std::move(it->second));
        objects_.erase(it);
    }
    if (--batchDepth_ == 0) heldObjects_.clear();
}

void World::AwakeComponents(const std::vector<Component*>& components) {
    // An Awake may destroy other components at once (a duplicate singleton removes its
    // whole object), so hold handles, not pointers.
    std::vector<Ref<Component>> handles(components.begin(), components.end());
    for (const auto& h : handles) {
        Component* c = h.get();
        if (!c || c->awoken_ || c->destroying_) continue;
        c->awoken_ = true;
        c->Awake();
    }
}

// ---------------------------------------------------------------------------------
// Scenes

void World::RequestLoad(const std::string& name) { requestedScene_ = name; }

void World::UnloadNonPersistent() {
    std::vector<Object*> doomed;
    for (auto& [scene, roots] : roots_)
        if (scene != 0)
            for (SceneObject* r : roots) doomed.push_back(r);
    DestroyBatch(doomed);
    ProcessDestroys();
    for (auto it = roots_.begin(); it != roots_.end();)
        it = (it->first != 0 && it->second.empty()) ? roots_.erase(it) : std::next(it);
}

bool World::LoadSceneNow(const std::string& name, std::vector<LoadError>* faults, bool checkConfiguration) {
    const auto path = AssetPath("scenes/" + name + ".json");
    // A scene name is a file inside the scenes folder, never a path.
    const bool plainName = !name.empty() && name.find('/') == std::string::npos &&
                           name.find('\\') == std::string::npos && name != "." && name != "..";
    // The non-throwing form: a name too long for the file system is simply not there.
    std::error_code missing;
    if (!plainName || !std::filesystem::exists(path, missing)) {
        const std::string message = "Scene \"" + name + "\" not found (" + path.string() + ")";
        if (faults)
            faults->push_back({path.string(), "", "", "scene not found", false});
        else
            Log::Error(message);
        return false;
    }
    UnloadNonPersistent();
    activeScene_ = Scene{name, nextSceneHandle_++};
    SceneLoader loader(*this);
    loader.SetCollectConfigurationFaults(checkConfiguration);
    loader.LoadSceneFile(path, nullptr);
    if (faults)
        faults->insert(faults->end(), loader.errors().begin(), loader.errors().end());
    else
        loader.ReportErrors();
    sceneLoaded_.Invoke(activeScene_, LoadSceneMode::Single);
    return true;
}

void World::ProcessSceneLoad() {
    if (requestedScene_.empty()) return;
    std::string name;
    name.swap(requestedScene_);
    // What --check says of the scene's data, the game says as it loads it.
    LoadSceneNow(name, nullptr, true);
    ProcessDestroys();
}

} // namespace engine
