#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/PersistentCall.h"
#include "engine/spline/Spline.h"

namespace engine {

// The spline path on a scene object. Its control points are local to the object, so the
// path moves, turns and scales with it; everything it answers is in world space (points,
// lengths in world units, projections of world points). The world curve is drawn through
// the points' world positions and is rebuilt when the points or the object's placement
// have changed since the last query.
//
// Triggers are authored in data with the calls they make when a follower passes them:
//   "triggerGroups": [{"name": "Stops", "enabled": true, "triggers": [
//       {"position": 0.25, "name": "Wave 1",
//        "onCross": [{"target": "Player", "component": "PlayerManager", "method": "PathReached"}]}]}]
// Passing a trigger runs its calls in order, then the handlers of its TriggerEvent.
class SplineComputer : public Component {
public:
    // --- shape
    const std::vector<Vector3>& points() const { return points_; }  // local to the object
    void SetPoints(std::vector<Vector3> localPoints);
    bool closed() const { return closed_; }
    void SetClosed(bool closed);

    // --- the path, in world space
    const Spline& spline() const;
    double Length() const { return spline().Length(); }
    Vector3 Evaluate(double fraction) const { return spline().Evaluate(fraction); }
    Vector3 Tangent(double fraction) const { return spline().Tangent(fraction); }
    // Fraction of the point of the path nearest to `worldPoint`, searched between the
    // fractions `from` and `to`.
    double Project(const Vector3& worldPoint, double from = 0.0, double to = 1.0) const {
        return spline().Project(worldPoint, from, to);
    }

    // --- triggers
    // Groups in authored order, each trigger with its position (a fraction) and name.
    const std::vector<SplineTriggerGroup>& triggerGroups() const { return spline().triggerGroups; }
    // Raised each time a follower passes the trigger; null for indices out of range.
    Event<>* TriggerEvent(size_t group, size_t trigger);

    // --- data
    template <class V>
    void Fields(V& v) {
        v("points", points_);
        v("closed", closed_);
        v("triggerGroups", groups_);
        if constexpr (std::is_same_v<V, FieldReader>) DataChanged();
    }
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

private:
    struct Trigger {
        double position = 0.0;  // fraction of the path's length, 0..1
        std::string name;
        std::vector<PersistentCall> onCross;
        Event<> passed;  // code subscribers; not data

        template <class V>
        void Fields(V& v) {
            v("position", position);
            v("name", name);
            v("onCross", onCross);
        }
    };
    struct TriggerGroup {
        std::string name;
        bool enabled = true;
        std::vector<Trigger> triggers;

        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("enabled", enabled);
            v("triggers", triggers);
        }
    };

    std::vector<Vector3> points_;
    bool closed_ = false;
    std::vector<TriggerGroup> groups_;

    // The world-space curve, reshaped on demand; its triggers mirror groups_.
    mutable Spline spline_;
    mutable Matrix4 builtFor_{0.f};
    mutable bool shapeDirty_ = true;

    void DataChanged();
    void BindTriggers();
    void RaiseTrigger(size_t group, size_t trigger);
};

} // namespace engine
