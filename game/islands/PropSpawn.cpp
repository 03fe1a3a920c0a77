#include "game/islands/PropSpawn.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "game/core/Fast.h"
#include "game/items/Island.h"
#include "game/player/PlayerManager.h"
#include "toolkit/ext/ListExt.h"

namespace game {

SKY_COMPONENT(PropSpawn, IslandItem);

namespace {
constexpr const char* kPropLayer = "Prop";
} // namespace

void PropSpawn::Start() {
    ConnectToIsland();
    // The child only marks the spot in the level data; it must be gone before the
    // first look for free space.
    const auto& children = gameObject().children();
    if (!children.empty()) engine::SceneObject::DestroyImmediate(children.front());
}

void PropSpawn::Update() {
    if (!Fast::GamePlaying()) return;
    const float now = engine::Time::time();
    // While the delay runs, a free or taken space makes no difference this frame: the
    // overlap query waits until its answer counts.
    if (lastTime && now - *lastTime < spawnDelay) return;
    if (!CheckFreeSpace()) return;
    if (!lastTime) {
        lastTime = now;
        return;
    }
    // The delay has run; the prop comes once its place is clear.
    if (CanPlace()) MakeSpawn();
}

bool PropSpawn::CanPlace() const {
    const engine::Vector3 at = Position() + engine::Vector3(0.f, spawnHeight, 0.f);
    if (const PlayerManager* runner = Fast::player()) {
        engine::Vector3 d = runner->Position() - at;
        d.y = 0.f;
        if (glm::length(d) < runnerRadius) return false;
    }
    if (!anyPropMask_) anyPropMask_ = engine::LayerMask::GetMask({kPropLayer, "HoverProp"});
    return !engine::Physics::CheckSphere(at, placeRadius, *anyPropMask_);
}

void PropSpawn::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (gameObject().children().empty()) faults.push_back("a prop spawner needs a placeholder child");
    if (!propPrb.Exists()) faults.push_back("propPrb must name an existing template");
}

void PropSpawn::ConnectToIsland() {
    if (MainIsland) toolkit::ListExt::AddUnique(MainIsland->Spawns, engine::Ref<PropSpawn>(this));
}

void PropSpawn::RemoveFromIsland() {
    if (!MainIsland) return;
    std::erase_if(MainIsland->Spawns, [this](const engine::Ref<PropSpawn>& s) { return !s || s.get() == this; });
}

bool PropSpawn::CheckFreeSpace() const {
    if (!propMask_) propMask_ = engine::LayerMask::GetMask({kPropLayer});
    return !engine::Physics::CheckSphere(Position(), checkRadius, *propMask_);
}

engine::SceneObject* PropSpawn::MakeSpawn() {
    lastTime.reset();
    if (!WithinBound()) return nullptr;  // waits a whole delay again before it asks
    engine::SceneObject* prop = engine::Instantiate(propPrb, &gameObject());
    if (prop) prop->transform().SetPosition(Position() + engine::Vector3(0.f, spawnHeight, 0.f));
    return prop;
}

bool PropSpawn::WithinBound() {
    engine::SceneObject* top = &gameObject();
    PropSpawn* outermost = this;
    for (engine::SceneObject* o = top->parent(); o; o = o->parent())
        if (PropSpawn* s = o->GetComponent<PropSpawn>()) {
            top = o;
            outermost = s;
        }
    // Counted only as far as the bound: the walk stays short however far it has grown.
    size_t count = 0;
    std::vector<const engine::SceneObject*> open(top->children().begin(), top->children().end());
    while (!open.empty() && count < kMaxObjectsBelow) {
        const engine::SceneObject* o = open.back();
        open.pop_back();
        ++count;
        open.insert(open.end(), o->children().begin(), o->children().end());
    }
    if (count < kMaxObjectsBelow) return true;
    if (!outermost->boundTold_) {  // once for the whole chain
        outermost->boundTold_ = true;
        std::string path = top->name();
        for (const engine::SceneObject* p = top->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        engine::Log::Warning("PropSpawn: " + path + " has " + std::to_string(kMaxObjectsBelow) +
                             " objects below it and makes no more (does \"" + propPrb.name + "\" spawn itself?)");
    }
    return false;
}

} // namespace game
