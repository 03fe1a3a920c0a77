#pragma once
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class SplineComputer;
}

namespace game {

// Sits on the level's path object and hands its spline to the player (Fast::path()).
class PathManager : public toolkit::MonoValues {
public:
    static PathManager* Instance;

    // Engine hooks
    void Awake() override;
    void OnDestroy() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    engine::Ref<engine::SplineComputer> SplineComp;  // on the same object
};

} // namespace game
