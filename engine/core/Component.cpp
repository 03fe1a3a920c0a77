#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

std::string_view Component::TypeName() const {
    const ComponentType* t = ComponentRegistry::Get().Of(*this);
    return t ? std::string_view(t->name) : std::string_view("Component");
}

bool Component::Invoke(std::string_view name, float delaySeconds) {
    World* w = World::Current();
    return w ? w->Invoke(this, name, delaySeconds) : false;
}

void Component::CancelInvoke() {
    if (World* w = World::Current()) w->CancelInvoke(this, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
    const std::string n(name);
    if (World* w = World::Current()) w->CancelInvoke(this, &n);
}

bool Component::IsInvoking(std::string_view name) const {
    World* w = World::Current();
    return w ? w->IsInvoking(this, name) : false;
}

void Component::StartRoutine(Routine routine) {
    if (World* w = World::Current()) w->StartRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (World* w = World::Current()) w->StopRoutines(this);
}

void Component::Destroy(Component* c) {
    if (World* w = World::Current()) w->Destroy(c);
}

} // namespace engine
