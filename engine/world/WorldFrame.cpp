// The frame loop: the phases of a frame in order, and the dispatch lists of the per-frame hooks.
#include "engine/world/World.h"

#include <algorithm>

#include "engine/core/Contract.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
constexpr float kMaxFrameTime = 1.f / 3.f;  // a stalled frame never runs more physics than this
constexpr int kMaxFixedStepsPerFrame = 16;
} // namespace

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

} // namespace engine
