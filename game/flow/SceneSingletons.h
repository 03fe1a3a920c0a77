#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Keeps its object, and the services below it, across scene loads.
class SceneSingletons : public toolkit::MonoValues {
public:
    void Awake() override;
};

} // namespace game
