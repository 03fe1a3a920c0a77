// Delayed calls by name.
#include "engine/world/World.h"

#include <algorithm>

#include "engine/core/Contract.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

bool World::Invoke(Component* c, std::string_view name, float delay) {
    ActiveWorld active(*this);
    SKY_CONTRACT(!c->dying_ && c->IsAlive(), "Invoke: a dying or dead component takes no delayed calls");
    if (c->dying_ || !c->IsAlive()) return false;
    const ComponentType* type = ComponentRegistry::Get().Of(*c);
    if (!type || !type->FindOperation(name)) {
        Log::Error("Invoke: " + std::string(ComponentRegistry::Get().NameOf(*c)) + " has no operation \"" + std::string(name) + "\"");
        return false;
    }
    invokes_.push_back({Ref<Component>(c), std::string(name), Time::time() + std::max(0.f, delay), invokeOrder_++});
    return true;
}

void World::CancelInvoke(Component* c, const std::string* name) {
    auto matches = [&](const PendingInvoke& p) { return p.target.get() == c && (!name || p.name == *name); };
    std::erase_if(invokes_, matches);
    // Those already due in the phase under way, the running one included (so that
    // IsInvoking reads false after), lose their target.
    for (size_t i = dueNext_; i < dueInvokes_.size(); ++i)
        if (matches(dueInvokes_[i])) dueInvokes_[i].target.Reset();
}

bool World::IsInvoking(const Component* c, std::string_view name) const {
    auto matches = [&](const PendingInvoke& p) { return p.target.get() == c && p.name == name; };
    return std::any_of(invokes_.begin(), invokes_.end(), matches) ||
           std::any_of(dueInvokes_.begin() + static_cast<std::ptrdiff_t>(std::min(dueNext_, dueInvokes_.size())),
                       dueInvokes_.end(), matches);
}

void World::RunInvokes() {
    // Only calls issued before this phase began are due now.
    const uint64_t limit = invokeOrder_;
    const float now = Time::time();
    dueInvokes_.clear();
    std::erase_if(invokes_, [&](PendingInvoke& p) {
        if (!p.target) return true;
        if (p.order >= limit || p.due > now) return false;
        dueInvokes_.push_back(std::move(p));
        return true;
    });
    std::stable_sort(dueInvokes_.begin(), dueInvokes_.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // By index: a call may cancel later ones (they lose their target) but never adds
    // here (new calls go to invokes_).
    for (dueNext_ = 0; dueNext_ < dueInvokes_.size(); ++dueNext_) {
        Component* c = dueInvokes_[dueNext_].target.get();
        if (!c || c->destroying_) continue;
        const ComponentType* type = ComponentRegistry::Get().Of(*c);
        if (const Operation* op = type ? type->FindOperation(dueInvokes_[dueNext_].name) : nullptr) (*op)(c);
    }
    dueInvokes_.clear();
    dueNext_ = 0;
}

} // namespace engine
