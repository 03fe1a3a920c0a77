#include "game/flow/GameColors.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"

namespace game {

SKY_COMPONENT(GameColors, toolkit::MonoValues);

GameColors* GameColors::Instance = nullptr;

namespace {
engine::StaticReset s_instanceReset([] { GameColors::Instance = nullptr; });
} // namespace

void GameColors::Awake() { Instance = this; }

void GameColors::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

} // namespace game
