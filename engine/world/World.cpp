#include "engine/world/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Contract.h"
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
    // Everything the static facades keep starts afresh in this world's own state, and
    // ends with it: no world sees another's ids, clock, screen or services.
    ActiveWorld active(*this);
    Log::SetEcho(options_.echoLog);
    Random::Seed(options_.seed);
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

World::~World() {
    {
        // What the world made goes while it is still the active one, so what each piece
        // clears on its way out is this world's.
        ActiveWorld active(*this);
        Shutdown();
        input_.reset();
        tweens_.reset();
        templates_.reset();
        report_.reset();
        prefs_.reset();
        haptics_.reset();
        audio_.reset();
    }
    StopBeingActive();
}

std::filesystem::path World::AssetPath(const std::filesystem::path& relative) const {
    return options_.assetsDir / relative;
}

void World::Shutdown() {
    if (shutDown_) return;
    SKY_CONTRACT(!InCall(), "Shutdown: not from inside the world's own calls");
    ActiveWorld active(*this);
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
    dueInvokes_.clear();
    pendingDestroy_.clear();
    FreeDead();
    if (tweens_) tweens_->KillAll(false);
    systems_.clear();
    PlayerPrefs::SetCurrent(nullptr);
    ProgressionReport::SetCurrent(nullptr);
    AudioBackend::SetCurrent(nullptr);
    HapticBackend::SetCurrent(nullptr);
    TweenManager::SetCurrent(nullptr);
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
    SKY_CONTRACT(!shutDown_, "RunFrame: the world has shut down");
    SKY_CONTRACT(!inFrame_, "RunFrame: not from inside a frame");
    if (shutDown_ || inFrame_) return;
    ActiveWorld active(*this);
    inFrame_ = true;
    Time::BeginFrame(std::min(unscaledDt, kMaxFrameTime));
    if (input_) Input::BeginFrame(*input_);
    // Each phase that runs game code is one engine call: what dies in it is freed as it
    // ends. A scene load is two (LoadSceneNow), so the old scene is freed before the new
    // one is built.
    auto phase = [this](auto&& run) {
        CallScope call(*this);
        run();
    };
    phase([&] { RunFixedSteps(); });
    phase([&] { RunStarts(); });
    phase([&] { RunHook(kUpdateList, &Component::Update); });
    phase([&] { RunInvokes(); });
    phase([&] { RunRoutines(); });
    phase([&] { tweens_->Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    phase([&] { RunHook(kLateUpdateList, &Component::LateUpdate); });
    ProcessDestroys();
    ProcessSceneLoad();
    phase([&] {
        for (auto& s : systems_) s->EndFrame();
        for (auto& s : systems_) s->Render();
    });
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
    // In place, by index: a Start may create components (they join this pass) and may
    // destroy waiting ones (a batch nulls their places). Inactive or disabled ones wait.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->destroying_ || !c->isActiveAndEnabled()) continue;
        pendingStart_[i] = nullptr;
        c->started_ = true;
        c->Start();
    }
    std::erase(pendingStart_, nullptr);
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
    ActiveWorld active(*this);
    SKY_CONTRACT(!c->dying_ && c->IsAlive(), "Invoke: a dying or dead component takes no delayed calls");
    if (c->dying_ || !c->IsAlive()) return false;
    const ComponentType* type = ComponentRegistry::Get().Of(*c);
    if (!type || !type->FindOperation(name)) {
        Log::Error("Invoke: " + std::string(ComponentRegistry::Get().NameOf(*c)) + " has no operation \"" + std::string(name) + "\"");
        return false;
    }
    invokes_.push_back({Ref<Component>(c), std::string(name), Time::time() + std::max(0.f, delay), invokeOrder_++});
    return true;
}

void World::CancelInvoke(Component* c, const std::string* name) {
    auto matches = [&](const PendingInvoke& p) { return p.target.get() == c && (!name || p.name == *name); };
    std::erase_if(invokes_, matches);
    // Those already due in the phase under way, the running one included (so that
    // IsInvoking reads false after), lose their target.
    for (size_t i = dueNext_; i < dueInvokes_.size(); ++i)
        if (matches(dueInvokes_[i])) dueInvokes_[i].target.Reset();
}

bool World::IsInvoking(const Component* c, std::string_view name) const {
    auto matches = [&](const PendingInvoke& p) { return p.target.get() == c && p.name == name; };
    return std::any_of(invokes_.begin(), invokes_.end(), matches) ||
           std::any_of(dueInvokes_.begin() + static_cast<std::ptrdiff_t>(std::min(dueNext_, dueInvokes_.size())),
                       dueInvokes_.end(), matches);
}

void World::RunInvokes() {
    // Only calls issued before this phase began are due now.
    const uint64_t limit = invokeOrder_;
    const float now = Time::time();
    dueInvokes_.clear();
    std::erase_if(invokes_, [&](PendingInvoke& p) {
        if (!p.target) return true;
        if (p.order >= limit || p.due > now) return false;
        dueInvokes_.push_back(std::move(p));
        return true;
    });
    std::stable_sort(dueInvokes_.begin(), dueInvokes_.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // By index: a call may cancel later ones (they lose their target) but never adds
    // here (new calls go to invokes_).
    for (dueNext_ = 0; dueNext_ < dueInvokes_.size(); ++dueNext_) {
        Component* c = dueInvokes_[dueNext_].target.get();
        if (!c || c->destroying_) continue;
        const ComponentType* type = ComponentRegistry::Get().Of(*c);
        if (const Operation* op = type ? type->FindOperation(dueInvokes_[dueNext_].name) : nullptr) (*op)(c);
    }
    dueInvokes_.clear();
    dueNext_ = 0;
}

// ---------------------------------------------------------------------------------
// Timed routines

void World::StartRoutine(Component* c, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    SKY_CONTRACT(!c->dying_ && c->IsAlive(), "StartRoutine: a dying or dead component runs no routines");
    if (c->dying_ || !c->IsAlive()) {
        h.destroy();  // never started: nothing of it has run
        return;
    }
    CallScope call(*this);
    routines_.push_back({Ref<Component>(c), h, false});
    const size_t index = routines_.size() - 1;
    ++routineDepth_;
    h.resume();
    --routineDepth_;
    // Positions hold while steps run (nothing is swept), though the vector may have grown.
    if (h.done()) routines_[index].stopped = true;
    SweepRoutines();
}

void World::StopRoutines(Component* c) {
    for (auto& r : routines_)
        if (r.owner.get() == c) r.stopped = true;
    SweepRoutines();
}

void World::SweepRoutines() {
    // A frame on the stack is never freed, and positions held by a pass under way stay.
    if (routineDepth_ > 0) return;
    std::erase_if(routines_, [&](RoutineEntry& r) {
        if (!r.stopped && r.owner) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
}

void World::RunRoutines() {
    // By index, and the entry read afresh after every step: a step may start routines
    // (they run from the next frame on; the vector may move) and stop any, its own and
    // those before it in this pass included.
    ++routineDepth_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& r = routines_[i];
        if (r.stopped || !r.owner) continue;
        Component* owner = r.owner.get();
        if (owner->destroying_ || !owner->isActiveAndEnabled()) continue;
        auto& promise = r.handle.promise();
        if (promise.waitUntil >= 0.f && Time::time() < promise.waitUntil) continue;
        if (promise.waitUntilReal >= 0.f && Time::unscaledTime() < promise.waitUntilReal) continue;
        promise.waitUntil = promise.waitUntilReal = -1.f;
        Routine::Handle h = r.handle;
        h.resume();
        if (h.done()) routines_[i].stopped = true;
    }
    --routineDepth_;
    SweepRoutines();
}

// ---------------------------------------------------------------------------------
// Objects and destruction

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    // A child lives in its parent's world.
    if (parent && parent->world_ != this) return parent->world_->CreateObject(std::move(name), parent);
    ActiveWorld active(*this);  // its id is this world's
    SKY_CONTRACT(!parent || (!parent->dying_ && parent->IsAlive()), "CreateObject: nothing joins a dying or dead object");
    if (parent && (parent->dying_ || !parent->IsAlive())) return nullptr;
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
    // A dying object stays where its batch found it.
    SKY_CONTRACT(!obj->dying_ && obj->IsAlive(), "DontDestroyOnLoad: a dying or dead object is kept by nothing");
    if (obj->dying_ || !obj->IsAlive()) return;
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
    // Already under way (its own batch or an outer one): that batch finishes it.
    if (!obj || !obj->IsAlive() || obj->dying_) return;
    DestroyBatch({obj});
}

void World::ProcessDestroys() {
    // Destroys requested by the OnDestroy hooks of one batch make the next.
    while (!pendingDestroy_.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroy_);
        DestroyBatch(batch);
    }
}

void World::DestroyBatch(const std::vector<Object*>& batch) {
    CallScope call(*this);
    // Gather every object and component that dies, then run all OnDestroy hooks, then
    // mark all of it dead: a hook can still read anything else dying in the same batch.
    // What is already dying belongs to the batch that gathered it, further up the stack
    // (an OnDestroy that destroys, at once, its own object or its parent): this one
    // leaves it to that batch.
    std::vector<SceneObject*> objects;  // parents before children
    std::vector<Component*> comps;      // in OnDestroy order
    auto take = [&](Component* c) {
        if (c->dying_) return;
        c->dying_ = c->destroying_ = true;
        comps.push_back(c);
    };
    std::function<void(SceneObject*)> gather = [&](SceneObject* o) {
        if (o->dying_) return;
        o->dying_ = o->destroying_ = true;
        objects.push_back(o);
        for (auto& c : o->components_) take(c.get());
        for (SceneObject* ch : o->children_) gather(ch);
    };
    for (Object* o : batch) {
        if (!o->IsAlive()) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            gather(so);
        else if (auto* c = dynamic_cast<Component*>(o))
            take(c);
    }
    if (objects.empty() && comps.empty()) return;
    for (Component* c : comps) {
        StopRoutines(c);
        CancelInvoke(c, nullptr);
        if (c->awoken_) c->OnDestroy();
    }
    for (Component* c : comps) c->MarkDead();
    for (SceneObject* o : objects) o->MarkDead();
    // Out of every list, before anything is freed: the dead components leave their
    // places in the hook lists (each knows them), and one pass each clears the waiting
    // starts and the queued destroys.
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
    std::erase_if(pendingDestroy_, [](const Object* o) { return !o->IsAlive(); });
    compactNeeded_ = true;
    // Out of the hierarchy: a component alone leaves its object (it goes with a dead
    // one), the tops of dying subtrees leave their parents (roots in one pass per scene:
    // a level unload ends hundreds of them). A parent an outer batch holds is still
    // readable, dead or dying.
    for (Component* c : comps) {
        SceneObject* owner = c->object_;
        if (!owner->IsAlive()) continue;
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it == list.end()) continue;
        deadComponents_.push_back(std::move(*it));
        list.erase(it);
    }
    const std::unordered_set<const SceneObject*> dyingObjects(objects.begin(), objects.end());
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
    for (SceneObject* o : objects) {
        auto it = objects_.find(o);
        if (it == objects_.end()) continue;
        deadObjects_.push_back(std::move(it->second));
        objects_.erase(it);
    }
}

void World::FreeDead() {
    // Lone components first, then objects (with their components), parents first.
    std::vector<std::unique_ptr<Component>> comps;
    comps.swap(deadComponents_);
    comps.clear();
    std::vector<std::unique_ptr<SceneObject>> objects;
    objects.swap(deadObjects_);
    objects.clear();
}

void World::AwakeComponents(const std::vector<Component*>& components) {
    CallScope call(*this);
    // An Awake may destroy other components at once (a duplicate singleton removes its
    // whole object), so hold handles, not pointers.
    std::vector<Ref<Component>> handles(components.begin(), components.end());
    for (const auto& h : handles) {
        Component* c = h.get();
        if (!c || c->awoken_ || c->dying_) continue;
        c->awoken_ = true;
        c->Awake();
    }
}

std::vector<Component*> World::AllComponents() const {
    std::vector<Component*> out;
    for (SceneObject* o : AllObjects())
        for (const auto& c : o->components_) out.push_back(c.get());
    return out;
}

std::string World::CheckLifetimes() const {
    std::string problems;
    auto fail = [&](const std::string& what) { problems += what + "\n"; };
    auto named = [](const SceneObject* o) { return "\"" + o->name() + "\""; };
    // The hierarchy from the roots reaches every object held, each alive and in place.
    size_t reached = 0;
    std::function<void(const SceneObject*)> walk = [&](const SceneObject* o) {
        ++reached;
        if (!o->IsAlive() || o->dying_) fail("object " + named(o) + " is held but dead or dying");
        if (!objects_.count(o)) fail("object " + named(o) + " is in the hierarchy but not held");
        for (const auto& c : o->components_) {
            if (!c->IsAlive() || c->dying_) fail("a component of " + named(o) + " is dead or dying");
            if (c->object_ != o) fail("a component of " + named(o) + " names another object");
            for (int k = 0; k < 3; ++k) {
                const bool listed = PlaceOf(*c, k) != nullptr;
                if (listed != ((c->hooks_ & kListHooks[k]) != 0)) fail("a component of " + named(o) + " is misplaced in a hook list");
            }
        }
        for (const SceneObject* ch : o->children_)
            if (ch->parent_ != o)
                fail("child " + named(ch) + " of " + named(o) + " names another parent");
            else
                walk(ch);
    };
    for (const auto& [scene, roots] : roots_)
        for (const SceneObject* r : roots) {
            if (r->parent_ || r->scene_ != scene) fail("root " + named(r) + " is listed in the wrong place");
            walk(r);
        }
    if (reached != objects_.size()) fail("objects held outside the hierarchy");
    // The lists hold living members only.
    for (int k = 0; k < 3; ++k)
        for (size_t i = 0; i < lists_[k].slots.size(); ++i) {
            const Component* c = lists_[k].slots[i].component;
            if (!c) continue;
            if (!c->IsAlive() || c->slots_[k] != i) fail("a hook list holds a dead or misplaced component");
        }
    for (const Component* c : pendingStart_)
        if (c && (!c->IsAlive() || c->started_)) fail("the waiting starts hold a dead or started component");
    for (const Object* o : pendingDestroy_)
        if (!o->IsAlive() || o->dying_ || !o->destroying_) fail("the queued destroys hold a dead or unmarked object");
    for (const PendingInvoke& p : invokes_)
        if (p.target && p.target->dying_) fail("a delayed call targets a dying component");
    for (const RoutineEntry& r : routines_)
        if (!r.stopped && r.owner && (!r.handle || r.handle.done())) fail("a finished routine is still listed as running");
    if (!dueInvokes_.empty()) fail("delayed calls left over from a phase");
    if (!deadObjects_.empty() || !deadComponents_.empty()) fail("dead objects not freed after the call that killed them");
    return problems;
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
    ActiveWorld active(*this);
    const auto path = AssetPath("scenes/" + name + ".json");
    // A scene name is a file inside the scenes folder, never a path.
    const bool plainName = !name.empty() && name.find('/') == std::string::npos &&
                           name.find('\\') == std::string::npos && name != "." && name != "..";
    // The non-throwing form: a name too long for the file system is simply not there.
    std::error_code missing;
    if (!plainName || !std::filesystem::exists(path, missing)) {
        const std::string message = "Scene \"" + name + "\" not found (" + path.string() + ")";
        lastLoad_ = LoadReport{name, path.string(), false, {{path.string(), "", "", "scene not found", false}}};
        if (faults)
            faults->push_back(lastLoad_.faults.front());
        else
            Log::Error(message);
        sceneNotFound_.Invoke(name);
        return false;
    }
    {
        CallScope call(*this);
        UnloadNonPersistent();
    }
    CallScope call(*this);
    activeScene_ = Scene{name, nextSceneHandle_++};
    SceneLoader loader(*this);
    loader.SetCollectConfigurationFaults(checkConfiguration);
    loader.LoadSceneFile(path, nullptr);
    lastLoad_ = LoadReport{name, path.string(), loader.FileRead(), {}};
    for (const LoadError& e : loader.errors())
        if (!e.warning) lastLoad_.faults.push_back(e);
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
