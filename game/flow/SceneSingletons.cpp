#include "game/flow/SceneSingletons.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(SceneSingletons, toolkit::MonoValues);

void SceneSingletons::Awake() { engine::SceneObject::DontDestroyOnLoad(&gameObject()); }

} // namespace game
