/*
 * Passes a reached stop on to the current island by calling its WaveReached; without a current
 * island the trigger does nothing.
 */
#include "game/player/PlayerPath.h"

#include "engine/data/ComponentRegistry.h"
#include "game/core/Fast.h"
#include "game/items/Island.h"
#include "game/player/PlayerManager.h"

namespace game {

SKY_COMPONENT(PlayerPath, engine::Component);

void PlayerPath::Awake() { manager.Reset(GetComponent<PlayerManager>()); }

void PlayerPath::TriggerReached() {
    if (Island* island = Fast::island()) island->WaveReached();
}

} // namespace game
