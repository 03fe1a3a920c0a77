#pragma once
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelTracker.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/enemies/EnemyManager.h"

namespace engine {
class SceneObject;
}

namespace game {
class HoverObject;
class Island;
} // namespace game

namespace app {

// Measures what happens in play and writes one JSON object per ended level to a sink,
// one line each (`--stats FILE`). It only reads the game: no object, no random draw, no
// physics call of its own, so a run plays the same with it and without it.
//
// A level counts as ended as LevelTracker tells: once the next level starts loading (or
// at Flush), so its last word (a failure, then the finish that still runs) is the
// result; a level that cannot be played ends as "Unplayable", and one still in play
// when the run stops, as "Stopped". Call Sample() after every frame; the frame figures
// (lifts, heights, camera, input, running) are taken in the frames in which the level
// is playing, knock-downs whenever they happen between the level's load and the next.
// A line that cannot be written is remembered (WriteFailed), so the run can say so.
class PlayStats {
public:
    enum Kind { kArcher, kPikeman, kFragment, kProp, kArrow, kKinds };
    enum Cause { kBeam, kThrown, kEnemyArrow, kOther, kCauses };
    static constexpr std::array<const char*, kKinds> kKindNames = {"archer", "pikeman", "fragment", "prop", "arrow"};
    static constexpr std::array<const char*, kCauses> kCauseNames = {"beam", "thrown", "enemyArrow", "other"};

    explicit PlayStats(std::ostream& out);
    PlayStats(const PlayStats&) = delete;
    PlayStats& operator=(const PlayStats&) = delete;

    // Opens `file` for appending (made when missing); on failure returns nothing and
    // sets `error` to a message that names the file.
    static std::unique_ptr<std::ofstream> OpenFile(const std::filesystem::path& file, std::string* error);

    void Sample();  // after every frame
    // At the end of a run: writes the level in play if it has ended, or, with
    // `inProgressToo`, whatever it is (one still running as "Stopped").
    void Flush(bool inProgressToo = false) { tracker_.Flush(inProgressToo); }
    int EndedCount() const { return ended_; }
    // A line could not be written (a full disk, a file that went away).
    bool WriteFailed() const { return writeFailed_; }
    const std::string& WriteError() const { return writeError_; }

    // What a knock-down is counted as. `struckBy` is the collider of a strike.
    static Cause CauseOf(game::EnemyManager::DownCause cause, const engine::Collider* struckBy);
    // The kind of a hover object, or kKinds for one of no known kind.
    static Kind KindOf(const game::HoverObject& hover);
    // Height of the island's ground: the top of its colliders on the "Ground" layer, or
    // the island's own height when it has none.
    static float GroundOf(game::Island& island);

private:
    // What a level's line says besides its number, result and time (LevelTracker's).
    struct Figures {
        std::array<int, kCauses> knockdowns{};
        std::array<int, kKinds> lifted{};
        std::array<std::optional<float>, kKinds> liftedPeak{};
        std::optional<float> standingEnemyPeak;
        std::array<std::optional<float>, 2> standingPeakByKind{};  // archer, pikeman
        float cameraMaxTurn = 0.f;
        std::optional<float> cameraMaxTurnAt;  // seconds after the load
        float inputSeconds = 0.f;
        float runSeconds = 0.f;
        std::vector<engine::Ref<game::HoverObject>> liftedSeen;  // each lifted object counts once
    };

    void Loaded();
    void Ended(const LevelTracker::Level& level);
    void KnockedDown(game::EnemyManager& enemy, game::EnemyManager::DownCause cause, engine::Collider* struckBy);
    void SampleHovers(Figures& f);
    void SampleEnemies(Figures& f);
    void SampleCamera(Figures& f);
    void SamplePlayer(Figures& f);
    float Ground(game::Island* island);
    nlohmann::ordered_json ToJson(const LevelTracker::Level& level, const Figures& f) const;

    std::ostream& out_;
    Figures figures_;  // of the level the tracker has in play
    int ended_ = 0;
    bool writeFailed_ = false;
    std::string writeError_;
    // Frame to frame: the camera's object and rotation, the player's position. Emptied
    // at every level load, so the cut to a new level is no turn and no run.
    engine::Ref<engine::SceneObject> camera_;
    std::optional<engine::Quaternion> cameraRotation_;
    std::optional<engine::Vector3> playerPosition_;
    std::vector<std::pair<const game::Island*, float>> grounds_;  // of this level
    LevelTracker tracker_;
    engine::Subscription knockedDown_;
};

} // namespace app
