// Skeleton: the player developer replaces this with the real player.
#include "game/player/PlayerManager.h"

namespace game {

SKY_COMPONENT(PlayerManager, toolkit::MonoValues);

void PlayerManager::Operations(engine::OperationTable<PlayerManager>& ops) {
    ops.Add("MoveToIsland", &PlayerManager::MoveToIsland);
    ops.Add("MoveToWave", &PlayerManager::MoveToWave);
    ops.Add("Fight", &PlayerManager::Fight);
    ops.Add("PathReached", &PlayerManager::PathReached);
}

void PlayerManager::Awake() {}
void PlayerManager::OnDestroy() {}
void PlayerManager::StartMoving(bool) {}
void PlayerManager::MoveToIsland() {}
void PlayerManager::MoveToWave() {}
void PlayerManager::StartFight() {}
void PlayerManager::Fight() {}
void PlayerManager::PathReached() {}
void PlayerManager::CameraOnFollow() {}
void PlayerManager::CameraOnFight() {}
PlayerBody* PlayerManager::Body() const { return body_.get(); }
HandManager* PlayerManager::Hand() const { return hand_.get(); }

} // namespace game
