#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace toolkit {
class LocalizationManager;
class MonoValues;
} // namespace toolkit

namespace game {

class GameMaster;
class GameData;
class GameManager;
class GameSession;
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
class Island;

// One-line shortcuts to the game's singletons, state flags, pointer and screen. Each
// reads the current value; a missing service reads as null (flags as false). Declared
// here, below every subsystem; each is defined beside its class (game/flow/FastFlow.cpp,
// game/services/FastServices.cpp, game/islands/FastIslands.cpp, game/player/FastPlayer.cpp,
// game/camera/FastCamera.cpp, and here for the parameters and the engine's input).
struct Fast {
    // Services
    static GameMaster* master();
    static GameData* data();
    static GameManager* gameMgr();
    static GameSession* game();  // the game manager as the subsystems see it
    static LevelManager* levelMgr();
    static GameCalculations* calcs();
    static SoundsManager* sounds();
    static GameElements* gameElms();
    static GameParameters* gameParams();
    static GameColors* colors();
    static toolkit::LocalizationManager* localization();
    static SlowMotion* slowMo();
    static GameBlack* black();
    static IslandsGroups* groups();
    static PathManager* path();
    static CameraShake* camShake();
    static CameraMove* camMove();

    // The level
    static PlayerManager* player();
    // The player's root as a placed object, for what needs only where the player is and
    // which way it faces (the camera's leash, the hover box, the enemies' aim, the cues'
    // distance); null without a player.
    static const toolkit::MonoValues* playerRoot();
    static Island* island();  // the island in play, as the subsystems below the islands see it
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
