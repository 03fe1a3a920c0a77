#pragma once
#include <cstdint>
#include <filesystem>

#include "game/core/Service.h"

namespace engine {
class PlayerPrefs;
}

namespace game {

// The one persistent master: applies the engine's global settings once per process and
// guards the version of the stored player data.
class GameMaster : public Service<GameMaster> {
public:
    // Creation: the singleton check, the settings, the version check, the time scale.
    // A duplicate (MakeSingleton false) takes its whole object out at once.
    void Awake() override;

    void SetupGameParameters();
    // Stored data of version 1 or less (or none) is wiped and stamped 2, a copy of the old
    // file kept beside the new one (and named in the log); with no copy, no wipe.
    void CheckGameVersion();
    // The same on a given store: what a run that sets the stored level before the start
    // scene loads (skybeam --level, a replay) does first, so the wipe cannot undo it.
    static void CheckGameVersion(engine::PlayerPrefs& prefs);
    void CheckEditorGameVersion() {}

    template <class V>
    void Fields(V& v) {
        v("editorVersion", editorVersion);
    }

    int32_t editorVersion = 0;

    static constexpr const char* kVersion = "Version";
    static constexpr int kDataVersion = 2;
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kTimeScale = 0.85f;
};

} // namespace game
