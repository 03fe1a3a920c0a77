#include "game/enemies/PikemanCheck.h"

#include "engine/data/ComponentRegistry.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerManager.h"
#include "toolkit/ext/VectorExt.h"

namespace game {

SKY_COMPONENT(PikemanCheck, toolkit::MonoValues);

void PikemanCheck::Awake() { manager.Reset(GetComponent<PikemanManager>()); }

void PikemanCheck::Update() {
    if (onAttack()) CheckIfFail();
}

PlayerManager* PikemanCheck::player() const { return Fast::player(); }

bool PikemanCheck::onAttack() const { return manager && manager->OnAttack; }

void PikemanCheck::CheckIfFail() {
    const PlayerManager* target = player();
    if (!target) return;
    if (toolkit::VectorExt::Distance(PositionXZ(), target->PositionXZ()) > failRadius) return;
    if (GameManager* game = GameManager::Instance) game->LevelWasFailed();
}

} // namespace game
