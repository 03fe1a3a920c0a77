/*
 * Start places one load request with the component's own world and does nothing more.
 */
#include "game/flow/MenuScene.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/world/World.h"

namespace game {

SKY_COMPONENT(MenuScene, toolkit::MonoValues);

void MenuScene::Start() {
    engine::World::Of(*this).RequestLoad(kGameScene);
}

} // namespace game
