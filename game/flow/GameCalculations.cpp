#include "game/flow/GameCalculations.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "game/flow/Fast.h"

namespace game {

SKY_COMPONENT(GameCalculations, toolkit::MonoValues);

GameCalculations* GameCalculations::Instance = nullptr;

namespace {
engine::StaticReset s_instanceReset([] { GameCalculations::Instance = nullptr; });
} // namespace

void GameCalculations::Awake() { Instance = this; }

void GameCalculations::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

GameManager* GameCalculations::manager() const { return Fast::gameMgr(); }

} // namespace game
