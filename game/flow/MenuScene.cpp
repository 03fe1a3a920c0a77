#include "game/flow/MenuScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace game {

SKY_COMPONENT(MenuScene, toolkit::MonoValues);

void MenuScene::Start() {
    if (engine::World* w = engine::World::Current()) w->RequestLoad(kGameScene);
}

} // namespace game
