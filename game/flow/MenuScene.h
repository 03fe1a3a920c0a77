#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Sends a menu scene on to "GameScene" before its first frame.
class MenuScene : public toolkit::MonoValues {
public:
    void Start() override;

    static constexpr const char* kGameScene = "GameScene";
};

} // namespace game
