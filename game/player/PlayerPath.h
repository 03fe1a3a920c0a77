#pragma once
#include "engine/core/Component.h"

namespace game {

class PlayerManager;

// Tells the current island that the player has passed one of the path's stops.
class PlayerPath : public engine::Component {
public:
    void Awake() override;

    void TriggerReached();

    engine::Ref<PlayerManager> manager;
};

} // namespace game
