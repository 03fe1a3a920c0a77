#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/data/FieldWriter.h"

namespace engine {

class Component;

// A call bound in data: an operation (by registered name) of a component. Designers
// use it where an event must reach a component (a path trigger calling
// "PlayerManager.PathReached").
// In data: {"target": "Player", "component": "PlayerManager", "method": "PathReached"}
struct PersistentCall {
    Ref<Component> target;
    std::string method;

    // Runs the call; false when the target is gone or has no such operation.
    bool Invoke() const;
};

bool ReadValue(FieldReader& r, DataNode j, PersistentCall& call);
void WriteValue(FieldWriter& w, const PersistentCall& call, DataOut out);

} // namespace engine
