/*
 * Forwards a component's requests to the world that owns its object. The enabled flag and the hook
 * mask are kept here, and the world is told only when one really changes.
 */
#include "engine/core/Component.h"

#include "engine/core/ObjectWorld.h"

namespace engine {

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Without an object the new flag is just stored, as there is no world or watcher to tell.
    if (!object_) return;
    object_->world().HooksWantedChanged(this);
    object_->TellWatcher();
}

void Component::WantHooks(uint8_t hooks, bool want) {
    // Only the given bits change: dropping kUpdateHook (1) from 15 leaves 14.
    const uint8_t wanted = want ? uint8_t(wanted_ | hooks) : uint8_t(wanted_ & ~hooks);
    if (wanted == wanted_) return;
    wanted_ = wanted;
    if (object_) object_->world().HooksWantedChanged(this);
}

// A component not yet added to an object has no world: its calls do nothing.

bool Component::Invoke(std::string_view name, float delaySeconds) {
    return object_ ? object_->world().Invoke(this, name, delaySeconds) : false;
}

void Component::CancelInvoke() {
    if (object_) object_->world().CancelInvoke(this, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
    // The world takes a pointer to a std::string here; the overload without a name passes null
    // instead.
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
