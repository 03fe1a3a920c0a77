// The lifecycle of objects under hostile hooks: a small world of actors whose every hook
// (Awake, Start, Update, LateUpdate, FixedUpdate, OnDestroy, contacts, delayed calls by
// name, routine steps, tween callbacks, the scene-loaded notification) and the driver
// between frames carry out rules read from the input: destroy now or later, create
// objects, add components, re-parent, (de)activate, start and stop routines, issue and
// cancel delayed calls, load scenes at once or at the end of the frame, instantiate.
// After every frame, and after every operation of the driver, the world's lifetime
// invariants must hold and every handle ever taken must read live exactly while its
// target is among the world's living; the sanitizers catch any read of freed memory.
//
// Input: byte 0 the number of frames (1..8), byte 1 the set-up (bit 0: the first four
// actors carry rigid bodies whose boxes overlap, so contacts fire; bit 1: the second root
// starts inactive; bit 2: actor 2 starts disabled), then rules of 5 bytes:
//   when  which hook carries it out (mod 12: kWhen below)
//   who   the actor whose hook it is (>= 0x80: any actor); for the driver, the frame
//   op    what it does (mod 22: kOp below)
//   on    what it acts on (mod 8: kOn below)
//   arg   low 4 bits: the actor for kOnActor and kOnActorObject (and the driver's own);
//         high 4 bits: p, the operation's number: a delay of p % 4 frames (delayed calls,
//         p & 4 in real time), a routine of 1 + p % 4 steps, a flag p & 1 (LifeB over
//         LifeA, no parent, an actor on a new object, world placement kept)
// A rule runs once, in the first hook that matches it; a hook runs every rule that
// matches it, in order. At most kMaxOps operations run per input.
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FuzzAssets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace lifecycle_fuzz {

using namespace engine;

enum When : uint8_t {
    kTop, kAwake, kStart, kUpdate, kLateUpdate, kFixedUpdate, kOnDestroy, kContact, kInvoked, kRoutine,
    kTween, kSceneLoaded, kWhens
};
enum Op : uint8_t {
    kRead, kDestroy, kDestroyNow, kCreateChild, kAddActor, kMoveSelfUnder, kMoveUnderSelf, kToggleActive,
    kToggleEnabled, kStartRoutine, kStopRoutines, kInvoke, kCancelInvoke, kLoadNow, kRequestLoad, kKeep,
    kDelayedCall, kInstantiate, kToggleHooks, kAddBody, kSiblingFirst, kTweenMove, kOps
};
enum On : uint8_t { kOnSelf, kOnSelfObject, kOnParent, kOnFirstChild, kOnActor, kOnActorObject, kOnRoot, kOnNothing, kOns };

constexpr int kMaxOps = 96;

struct Rule {
    uint8_t when, who, op, on, arg;
    bool used = false;
};

class LifecycleActor;

// What one input runs: its rules, and a handle to everything made, with its id.
struct Run {
    std::vector<Rule> rules;
    int opsLeft = kMaxOps;
    int nextActor = 0;
    bool fail = false;
    struct Taken {
        Ref<Object> ref;
        uint64_t id;
    };
    std::vector<Taken> taken;
    std::vector<Ref<LifecycleActor>> actors;  // by actor number
    World* world = nullptr;

    void Take(Object* o) {
        if (o) taken.push_back({Ref<Object>(o), o->InstanceId()});
    }
};
Run* g_run = nullptr;

void Carry(LifecycleActor& self, When when);

// Reads the hierarchy around an object the way game code does, names and all: reading
// freed memory here is what the sanitizer looks for.
size_t Touch(const SceneObject& o) {
    size_t n = o.name().size() + o.components().size();
    for (const SceneObject* p = o.parent(); p; p = p->parent()) n += p->name().size();
    for (const SceneObject* c : o.children()) n += c->name().size() + c->components().size();
    return n;
}

class LifecycleActor : public Component {
public:
    int number = -1;

    void Awake() override {
        number = g_run->nextActor++;
        g_run->actors.push_back(Ref<LifecycleActor>(this));
        g_run->Take(this);
        g_run->Take(&gameObject());
        World::Of(*this).sceneLoaded().Add(this, &LifecycleActor::OnSceneLoaded);
        Carry(*this, kAwake);
    }
    void Start() override { Carry(*this, kStart); }
    void Update() override { Carry(*this, kUpdate); }
    void LateUpdate() override { Carry(*this, kLateUpdate); }
    void FixedUpdate() override { Carry(*this, kFixedUpdate); }
    void OnCollisionEnter(const Collision&) override { Carry(*this, kContact); }
    void OnTriggerEnter(Collider&) override { Carry(*this, kContact); }
    void OnDestroy() override { Carry(*this, kOnDestroy); }
    void Act() { Carry(*this, kInvoked); }
    void OnSceneLoaded(const Scene&, LoadSceneMode) { Carry(*this, kSceneLoaded); }
    // Its last step carries rules and ends in the same step.
    Routine Steps(int steps) {
        for (int i = 0;; ++i) {
            Carry(*this, kRoutine);
            if (i + 1 >= steps) co_return;
            co_await NextFrame{};
        }
    }
    static void Operations(OperationTable<LifecycleActor>& ops) { ops.Add("Act", &LifecycleActor::Act); }
};
SKY_COMPONENT(LifecycleActor, Component);

LifecycleActor* ActorNumber(uint8_t arg) {
    const size_t n = arg & 0x0F;
    return n < g_run->actors.size() ? g_run->actors[n].get() : nullptr;
}

// The object a rule acts on (`self` may be null for the driver).
SceneObject* TargetObject(LifecycleActor* self, const Rule& r) {
    SceneObject* own = self ? &self->gameObject() : nullptr;
    switch (r.on % kOns) {
        case kOnSelf:
        case kOnSelfObject: return own;
        case kOnParent: return own ? own->parent() : nullptr;
        case kOnFirstChild: return own && !own->children().empty() ? own->children().front() : nullptr;
        case kOnActor:
        case kOnActorObject: {
            LifecycleActor* a = ActorNumber(r.arg);
            return a ? &a->gameObject() : nullptr;
        }
        case kOnRoot: return own ? own->Root() : nullptr;
        default: return nullptr;
    }
}

Component* TargetComponent(LifecycleActor* self, const Rule& r) {
    switch (r.on % kOns) {
        case kOnSelf: return self;
        case kOnActor: return ActorNumber(r.arg);
        default: {
            SceneObject* o = TargetObject(self, r);
            return o ? o->GetComponent<LifecycleActor>() : nullptr;
        }
    }
}

void Do(LifecycleActor* self, const Rule& r) {
    World& world = *g_run->world;
    SceneObject* own = self ? &self->gameObject() : nullptr;
    SceneObject* obj = TargetObject(self, r);
    Component* comp = TargetComponent(self, r);
    const bool objectish = (r.on % kOns) != kOnSelf && (r.on % kOns) != kOnActor;
    Object* target = objectish ? static_cast<Object*>(obj) : comp;
    const int p = r.arg >> 4;
    const bool flag = p & 1;
    switch (r.op % kOps) {
        case kRead: break;
        case kDestroy: world.Destroy(target); break;
        case kDestroyNow: world.DestroyImmediate(target); break;
        case kCreateChild: {
            SceneObject* made = world.CreateObject("Made", (r.on % kOns) == kOnNothing ? nullptr : obj);
            g_run->Take(made);
            if (made && flag) made->AddComponent<LifecycleActor>();
            break;
        }
        case kAddActor: if (obj) obj->AddComponent<LifecycleActor>(); break;
        case kMoveSelfUnder: if (own) own->SetParent(flag ? nullptr : obj); break;
        case kMoveUnderSelf: if (obj) obj->SetParent(own, flag); break;
        case kToggleActive: if (obj) obj->SetActive(!obj->activeSelf()); break;
        case kToggleEnabled: if (comp) comp->SetEnabled(!comp->enabled()); break;
        case kStartRoutine:
            if (auto* a = dynamic_cast<LifecycleActor*>(comp)) a->StartRoutine(a->Steps(1 + p % 4));
            break;
        case kStopRoutines: if (comp) comp->StopAllRoutines(); break;
        case kInvoke: if (comp) comp->Invoke("Act", static_cast<float>(p % 4) / 60.f); break;
        case kCancelInvoke: if (comp) comp->CancelInvoke(); break;
        case kLoadNow: world.LoadSceneNow(flag ? "LifeB" : "LifeA"); break;
        case kRequestLoad: world.RequestLoad(flag ? "LifeB" : "LifeA"); break;
        case kKeep: if (obj) SceneObject::DontDestroyOnLoad(obj); break;
        case kDelayedCall: {
            Ref<LifecycleActor> who(dynamic_cast<LifecycleActor*>(comp));
            world.tweens().DelayedCall(static_cast<float>(p % 4) / 60.f, [who] {
                if (who) Carry(*who.get(), kTween);
            }, (p & 4) != 0);
            break;
        }
        case kInstantiate: g_run->Take(Instantiate(TemplateRef{"LifeT"}, obj)); break;
        case kToggleHooks:
            if (comp) comp->WantHooks(Component::kUpdateHook | Component::kFixedUpdateHook, !comp->WantsHook(Component::kUpdateHook));
            break;
        case kAddBody:
            if (obj) {
                g_run->Take(obj->AddComponent<BoxCollider>());
                if (auto* body = obj->AddComponent<Rigidbody>()) {
                    g_run->Take(body);
                    body->SetUseGravity(false);
                }
            }
            break;
        case kSiblingFirst: if (obj) obj->SetSiblingIndex(0); break;
        case kTweenMove: if (obj) TransformTweens::DOLocalMove(obj->transform(), Vector3(0.f, 1.f, 0.f), 2.f / 60.f); break;
        default: break;
    }
}

bool Matches(const Rule& r, LifecycleActor* self, When when, int frame) {
    if (r.used || r.when % kWhens != when) return false;
    if (when == kTop) return r.who == frame;
    return r.who >= 0x80 || (self && r.who == self->number);
}

// Carries out every unused rule of this hook, then reads around the actor's object
// (which may be dead by then, though never freed while the hook runs).
void CarryRules(LifecycleActor* self, When when, int frame) {
    for (size_t i = 0; i < g_run->rules.size() && g_run->opsLeft > 0; ++i) {
        if (!Matches(g_run->rules[i], self, when, frame)) continue;
        g_run->rules[i].used = true;
        --g_run->opsLeft;
        const Rule r = g_run->rules[i];
        Do(self, r);
        if (self) Touch(self->gameObject());
    }
}

void Carry(LifecycleActor& self, When when) { CarryRules(&self, when, -1); }

void Check(const char* where) {
    std::string problems = g_run->world->CheckLifetimes();
    std::set<uint64_t> living;
    for (SceneObject* o : g_run->world->AllObjects()) living.insert(o->InstanceId());
    for (Component* c : g_run->world->AllComponents()) living.insert(c->InstanceId());
    for (const Run::Taken& t : g_run->taken) {
        const bool reads = t.ref.get() != nullptr;
        if (reads != (living.count(t.id) > 0))
            problems += "a handle to object " + std::to_string(t.id) + (reads ? " reads live though it is gone\n" : " reads empty though it lives\n");
    }
    if (problems.empty()) return;
    std::fprintf(stderr, "lifecycle invariants broken %s:\n%s", where, problems.c_str());
    std::abort();
}

const char* kScene = R"({"objects": [
  {"name": "SceneRoot", "components": [{"type": "LifecycleActor"}], "children": [
    {"name": "SceneChild", "components": [{"type": "LifecycleActor"}]}]},
  {"name": "SceneOther", "components": [{"type": "LifecycleActor"}, {"type": "LifecycleActor"}]}]})";
const char* kTemplate = R"({"name": "LifeT", "components": [{"type": "LifecycleActor"}], "children": [
  {"name": "Inner", "components": [{"type": "LifecycleActor"}]}]})";

} // namespace lifecycle_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lifecycle_fuzz;
    auto& assets = fuzz::FuzzAssets::Get();
    static const bool written = [&] {
        const std::string scene(kScene), tpl(kTemplate);
        assets.Put("scenes/LifeA.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
        assets.Put("scenes/LifeB.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
        assets.Put("templates/LifeT.json", reinterpret_cast<const uint8_t*>(tpl.data()), tpl.size());
        return true;
    }();
    (void)written;
    if (size < 2) return 0;
    Run run;
    for (size_t i = 2; i + 5 <= size && run.rules.size() < 64; i += 5)
        run.rules.push_back({data[i], data[i + 1], data[i + 2], data[i + 3], data[i + 4]});
    const int frames = 1 + data[0] % 8;
    const uint8_t setup = data[1];
    g_run = &run;
    {
        auto world = fuzz::QuietWorld(assets.dir());
        run.world = world.get();
        world->LoadSceneNow("LifeA");
        // Two roots of two children each, an actor on every object.
        // Held by handles: an actor's Awake may already destroy any of them.
        for (int r = 0; r < 2; ++r) {
            SceneObject* root = world->CreateObject("Root" + std::to_string(r));
            const Ref<SceneObject> made[3] = {root, world->CreateObject("Kid", root), world->CreateObject("Kid", root)};
            for (const auto& o : made) run.Take(o.get());
            for (const auto& o : made)
                if (o) o->AddComponent<LifecycleActor>();
            if (r == 1 && (setup & 2) && made[0]) made[0]->SetActive(false);
        }
        if (setup & 1)
            for (int a = 0; a < 4; ++a) Do(ActorNumber(static_cast<uint8_t>(a)), Rule{kTop, 0, kAddBody, kOnSelfObject, 0});
        if ((setup & 4) && run.actors.size() > 2 && run.actors[2]) run.actors[2]->SetEnabled(false);
        Check("after set-up");
        for (int f = 0; f < frames; ++f) {
            // The driver's rules name their actor by `arg`, and act as that actor's hook
            // would, from outside any hook.
            for (Rule& r : run.rules)
                if (!r.used && r.when % kWhens == kTop && r.who == f && run.opsLeft > 0) {
                    r.used = true;
                    --run.opsLeft;
                    Do(ActorNumber(r.arg), r);
                }
            Check("after the driver's operations");
            world->RunFrame();
            Check("after a frame");
        }
        world->Shutdown();
        Check("after shutdown");
    }
    g_run = nullptr;
    return 0;
}
