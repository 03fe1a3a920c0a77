/*
 * Keeps one process-wide pointer to the current world; a dying world clears it only while it still
 * points there.
 */
#include "engine/core/ObjectWorld.h"

namespace engine {

namespace {
ObjectWorld* g_current = nullptr;
} // namespace

ObjectWorld::~ObjectWorld() { StopBeingCurrent(); }

ObjectWorld* ObjectWorld::Current() { return g_current; }

void ObjectWorld::MakeCurrent() { g_current = this; }

void ObjectWorld::StopBeingCurrent() {
    if (g_current == this) g_current = nullptr;
}

} // namespace engine
