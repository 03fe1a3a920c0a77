/*
 * Measures the ground distance to the player on each frame of a pikeman's run and reports a failed
 * level through the game session.
 */
#include "game/enemies/PikemanCheck.h"

#include "engine/data/ComponentRegistry.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "toolkit/ext/VectorExt.h"

namespace game {

SKY_COMPONENT(PikemanCheck, toolkit::MonoValues);

void PikemanCheck::Awake() { manager.Reset(GetComponent<PikemanManager>()); }

void PikemanCheck::Update() {
    if (onAttack()) CheckIfFail();
}

const toolkit::MonoValues* PikemanCheck::player() const { return Fast::playerRoot(); }

bool PikemanCheck::onAttack() const { return manager && manager->OnAttack; }

void PikemanCheck::CheckIfFail() {
    const toolkit::MonoValues* target = player();
    if (!target) return;
    if (toolkit::VectorExt::Distance(PositionXZ(), target->PositionXZ()) > failRadius) return;
    // Repeats each frame in range; GameManager returns early once its state is Failed, so one
    // failure is reported.
    if (GameSession* game = Fast::game()) game->LevelWasFailed();
}

} // namespace game
