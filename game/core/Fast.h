#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace toolkit {
class LocalizationManager;
}

namespace game {

class GameMaster;
class GameData;
class GameManager;
class LevelManager;
class GameCalculations;
class SoundsManager;
class GameElements;
class GameParameters;
class GameColors;
class GameBlack;
class SlowMotion;
class IslandsGroups;
class PathManager;
class CameraShake;
class CameraMove;
class PlayerManager;
class IslandManager;

// One-line shortcuts to the game's singletons, state flags, pointer and screen. Each
// reads the current value; a missing service reads as null (flags as false).
struct Fast {
    // Services
    static GameMaster* master();
    static GameData* data();
    static GameManager* gameMgr();
    static LevelManager* levelMgr();
    static GameCalculations* calcs();
    static SoundsManager* sounds();
    static GameElements* gameElms();
    static GameParameters* gameParams();
    static GameColors* colors();
    static toolkit::LocalizationManager* localization();
    static SlowMotion* slowMo();
    static GameBlack* black();
    // Defined with their classes (islands, player and camera code).
    static IslandsGroups* groups();
    static PathManager* path();
    static CameraShake* camShake();
    static CameraMove* camMove();

    // The level
    static PlayerManager* player();
    static IslandManager* island();
    static int Level();  // the cached level number; 1 without a data store

    // Game state
    static bool GameInactive();
    static bool GamePlaying();
    static bool GameFailed();
    static bool GameFinished();

    // Primary pointer and screen
    static bool TouchDown();
    static bool TouchOn();
    static bool TouchUp();
    static engine::Vector3 TouchPos();  // screen pixels, depth 0
    static engine::Vector2 ScreenSize();
    static engine::Vector2 HalfScreen();

    // Animation-parameter hashes, as the animator computes them
    static const int32_t runHash;
    static const int32_t shootHash;
    static const int32_t flyHash;
    static const int32_t fallHash;
    static const int32_t takeHash;
};

} // namespace game
