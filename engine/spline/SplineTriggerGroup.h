#pragma once
#include <string>
#include <vector>

#include "engine/spline/SplineTrigger.h"

namespace engine {

// A named set of triggers that can be switched off as one (a disabled group raises nothing).
// Triggers keep the order they were authored in; followers raise them in path order.
struct SplineTriggerGroup {
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("enabled", enabled);
        v("triggers", triggers);
    }

    std::string name;
    bool enabled = true;
    std::vector<SplineTrigger> triggers;
};

} // namespace engine
