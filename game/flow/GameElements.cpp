#include "game/flow/GameElements.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"

namespace game {

SKY_COMPONENT(GameElements, toolkit::MonoValues);

GameElements* GameElements::Instance = nullptr;

namespace {
engine::StaticReset s_instanceReset([] { GameElements::Instance = nullptr; });
} // namespace

void GameElements::Awake() { Instance = this; }

void GameElements::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

} // namespace game
