/*
 * Searches every object of the current world by address, so the given pointer is never read
 * through; a component dead or being destroyed gives null, like an unknown one.
 */
#include "game/flow/DeclaredComponent.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

engine::Component* DeclaredComponent::Find(const void* object) {
    engine::World* world = engine::World::Current();
    if (!object || !world) return nullptr;
    for (engine::SceneObject* obj : world->AllObjects())
        for (const auto& c : obj->components())
            if (static_cast<const void*>(c.get()) == object)
                return c->IsAlive() && !c->IsDestroying() ? c.get() : nullptr;
    return nullptr;
}

} // namespace game
