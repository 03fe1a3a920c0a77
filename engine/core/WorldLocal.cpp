#include "engine/core/WorldLocal.h"

#include <atomic>

#include "engine/core/ObjectWorld.h"

namespace engine {

namespace {
// The active world of each thread: a plain pointer, so reading it costs next to nothing.
thread_local ObjectWorld* t_active = nullptr;

WorldLocals& ThreadOwn() {
    thread_local WorldLocals own;
    return own;
}
} // namespace

WorldLocals::~WorldLocals() {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) slots_[*it].reset();
}

size_t WorldLocals::NewIndex() {
    // Slot numbers are handed out once per kind of state or handle, whichever thread asks.
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

WorldLocals& WorldLocals::Active() { return t_active ? t_active->locals() : ThreadOwn(); }

ActiveWorld::ActiveWorld(ObjectWorld& world) : previous_(t_active) { t_active = &world; }

ActiveWorld::~ActiveWorld() { t_active = previous_; }

ObjectWorld* ActiveWorld::Get() { return t_active; }

void ActiveWorld::Set(ObjectWorld* world) { t_active = world; }

} // namespace engine
