/*
 * Keeps a per-thread list of worlds, so that making one activates it and ending the active one
 * hands over to the newest left.
 */
#include "engine/core/ObjectWorld.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// The living worlds made on this thread, oldest first.
std::vector<ObjectWorld*>& Standing() {
    thread_local std::vector<ObjectWorld*> worlds;
    return worlds;
}
} // namespace

ObjectWorld::ObjectWorld() {
    Standing().push_back(this);
    standing_ = true;
    ActiveWorld::Set(this);
}

ObjectWorld::~ObjectWorld() { StopBeingActive(); }

void ObjectWorld::StopBeingActive() {
    if (!standing_) return;
    standing_ = false;
    auto& standing = Standing();
    std::erase(standing, this);
    // With A, B and C standing and C active, ending B leaves C active; ending C then activates A.
    if (ActiveWorld::Get() == this) ActiveWorld::Set(standing.empty() ? nullptr : standing.back());
}

} // namespace engine
