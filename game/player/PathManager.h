#pragma once
#include "engine/core/Object.h"
#include "game/core/Service.h"

namespace engine {
class SplineComputer;
}

namespace game {

// Sits on the level's path object and hands its spline to the player (Fast::path()).
class PathManager : public Service<PathManager> {
public:
    // Engine hooks
    void Awake() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    engine::Ref<engine::SplineComputer> SplineComp;  // on the same object
};

} // namespace game
