#pragma once
#include <cstdint>
#include <string>

#include "game/core/Service.h"
#include "toolkit/core/RangeI.h"

namespace game {

// Turns the level number into a level scene ("Level_" + scene number) and loads it.
// Scenes 1 to cycle.end play once in order; past the last one the scenes cycle.start
// to cycle.end repeat for ever, while the level number keeps counting.
class LevelManager : public Service<LevelManager> {
public:
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    int32_t GetSceneNumber() const;
    // The scene number of any level number under this cycle.
    int32_t SceneNumberOf(int32_t level) const;
    // Requests the level's scene in place of the current one; returns at once with the
    // scene's name.
    std::string LoadLevel();

    template <class V>
    void Fields(V& v) {
        v("cycle", cycle);
    }

    toolkit::RangeI cycle{1, 1};

    static constexpr const char* kScenePrefix = "Level_";
};

} // namespace game
