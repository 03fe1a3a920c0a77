// Skeleton: the player developer replaces this with the real hand.
#include "game/player/HandManager.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(HandManager, engine::Component);

void HandManager::Awake() {}
void HandManager::ShowHand() {}
void HandManager::PreHideHand() {}
void HandManager::HideHand() {}
bool HandManager::onTouch() const { return false; }
bool HandManager::onBeam() const { return false; }

} // namespace game
