#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A marker on a spline. A follower raises it when it arrives at or crosses `position`
// (see SplineFollowerState::Step); it is never raised for the place a follower starts on.
struct SplineTrigger {
    // Calls every handler of OnPassed in order. Handlers run on a copy of the list, so one
    // may add or remove handlers without disturbing the current raise.
    void Raise() const {
        const auto handlers = OnPassed;
        for (const auto& handler : handlers)
            if (handler) handler();
    }

    // Data fields for the scene loader, declared as v(name, field). Handlers are bound by
    // whoever owns the spline, not loaded.
    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("name", name);
    }

    double position = 0.0;  // fraction of the spline's length, 0..1
    std::string name;
    std::vector<std::function<void()>> OnPassed;
};

} // namespace engine
