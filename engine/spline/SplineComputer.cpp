/*
 * Holds a path's points in the object's local space and draws the world-space curve from them only
 * when asked. Setters and data loads mark the shape stale; spline() rebuilds if that mark is set
 * or the object's world matrix has changed. Triggers run the other way: BindTriggers mirrors
 * groups_ into spline_ with handlers that return to RaiseTrigger by index.
 */
#include "engine/spline/SplineComputer.h"

#include <fmt/format.h>

#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_COMPONENT(SplineComputer, Component);

void SplineComputer::SetPoints(std::vector<Vector3> localPoints) {
    points_ = std::move(localPoints);
    shapeDirty_ = true;
}

void SplineComputer::SetClosed(bool closed) {
    closed_ = closed;
    shapeDirty_ = true;
}

const Spline& SplineComputer::spline() const {
    const Matrix4 world = transform().localToWorldMatrix();
    if (!shapeDirty_ && world == builtFor_) return spline_;
    std::vector<Vector3> worldPoints;
    worldPoints.reserve(points_.size());
    for (const Vector3& p : points_) worldPoints.push_back(Vector3(world * Vector4(p, 1.f)));
    // Spline rebuilds on every shape change, so the flag is passed on only when it differs;
    // SetPoints below then builds the final curve.
    if (spline_.Closed() != closed_) spline_.SetClosed(closed_);
    spline_.SetPoints(std::move(worldPoints));
    builtFor_ = world;
    shapeDirty_ = false;
    return spline_;
}

// The pointer leads into groups_ itself, so it must not be kept across a reload of the trigger
// data.
Event<>* SplineComputer::TriggerEvent(size_t group, size_t trigger) {
    if (group >= groups_.size() || trigger >= groups_[group].triggers.size()) return nullptr;
    return &groups_[group].triggers[trigger].passed;
}

void SplineComputer::ConfigurationFaults(std::vector<std::string>& faults) const {
    for (std::string& f : spline().Faults()) faults.push_back(std::move(f));
    for (size_t g = 0; g < groups_.size(); ++g)
        for (size_t t = 0; t < groups_[g].triggers.size(); ++t) {
            const auto& calls = groups_[g].triggers[t].onCross;
            for (size_t c = 0; c < calls.size(); ++c)
                if (!calls[c].target)
                    faults.push_back(fmt::format("triggerGroups[{}] triggers[{}] onCross[{}]: no target", g, t, c));
        }
}

void SplineComputer::DataChanged() {
    shapeDirty_ = true;
    BindTriggers();
}

void SplineComputer::BindTriggers() {
    // The path's triggers carry positions and names for the followers; passing one comes
    // back here, where its calls (bound after loading) and its event live.
    const Ref<SplineComputer> self(this);
    // Cleared first so that binding again after another load replaces the handlers instead of
    // doubling them.
    spline_.triggerGroups.clear();
    spline_.triggerGroups.reserve(groups_.size());
    for (size_t g = 0; g < groups_.size(); ++g) {
        SplineTriggerGroup group;
        group.name = groups_[g].name;
        group.enabled = groups_[g].enabled;
        for (size_t t = 0; t < groups_[g].triggers.size(); ++t) {
            SplineTrigger trigger;
            trigger.position = groups_[g].triggers[t].position;
            trigger.name = groups_[g].triggers[t].name;
            // Indices are captured rather than pointers because a reload may reallocate groups_;
            // RaiseTrigger checks them again.
            trigger.OnPassed.push_back([self, g, t] {
                if (SplineComputer* c = self.get()) c->RaiseTrigger(g, t);
            });
            group.triggers.push_back(std::move(trigger));
        }
        spline_.triggerGroups.push_back(std::move(group));
    }
}

void SplineComputer::RaiseTrigger(size_t group, size_t trigger) {
    if (group >= groups_.size() || trigger >= groups_[group].triggers.size()) return;
    // Copies: a call may change what it was raised from.
    const std::vector<PersistentCall> calls = groups_[group].triggers[trigger].onCross;
    for (const PersistentCall& call : calls) call.Invoke();
    // The event is looked up afresh because a call above may have changed groups_; TriggerEvent
    // answers null if the trigger is gone.
    if (Event<>* e = TriggerEvent(group, trigger)) e->Invoke();
}


} // namespace engine
