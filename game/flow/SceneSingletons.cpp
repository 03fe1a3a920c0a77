/*
 * Marks the object in Awake, so it is already kept when a later scene load comes.
 */
#include "game/flow/SceneSingletons.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(SceneSingletons, toolkit::MonoValues);

void SceneSingletons::Awake() { engine::SceneObject::DontDestroyOnLoad(&gameObject()); }

} // namespace game
