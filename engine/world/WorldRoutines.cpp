// Timed routines.
#include "engine/world/World.h"

#include "engine/core/Contract.h"
#include "engine/core/Time.h"

namespace engine {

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

} // namespace engine
