#include "engine/core/Component.h"

#include "engine/core/ObjectWorld.h"

namespace engine {

// A component not yet added to an object has no world: its calls do nothing.

bool Component::Invoke(std::string_view name, float delaySeconds) {
    return object_ ? object_->world().Invoke(this, name, delaySeconds) : false;
}

void Component::CancelInvoke() {
    if (object_) object_->world().CancelInvoke(this, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
    const std::string n(name);
    if (object_) object_->world().CancelInvoke(this, &n);
}

bool Component::IsInvoking(std::string_view name) const {
    return object_ ? object_->world().IsInvoking(this, name) : false;
}

void Component::StartRoutine(Routine routine) {
    if (object_) object_->world().StartRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (object_) object_->world().StopRoutines(this);
}

void Component::Destroy(Component* c) {
    if (c && c->object_) c->object_->world().Destroy(c);
}

} // namespace engine
