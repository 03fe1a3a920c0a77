#include "game/player/PathManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"

namespace game {

SKY_COMPONENT(PathManager, toolkit::MonoValues);

PathManager* PathManager::Instance = nullptr;

namespace {
engine::StaticReset s_instanceReset([] { PathManager::Instance = nullptr; });
}

void PathManager::Awake() {
    Instance = this;
    SplineComp.Reset(GetComponent<engine::SplineComputer>());
}

void PathManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PathManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::SplineComputer>()) faults.push_back("no SplineComputer on the path object");
}

} // namespace game
