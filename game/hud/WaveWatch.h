#pragma once

namespace game {

class GameSession;
class IslandManager;

// Tells, once a frame, when the wave in play has just ended and what kind of wave it was.
// A wave ends when its island stops playing it; what it was is read while it plays,
// since a cleared wave moves the island's wave number on.
class WaveWatch {
public:
    struct Ended {
        bool fortress = false;  // the island's last wave, with a fortress to blow apart
        bool final = false;     // the last wave of the level's last island
        bool reached = false;   // an arrow or a pikeman got to the runner during it
    };

    // How close an arrow of an archer, or a standing pikeman, comes to the runner's
    // middle for the runner to count as reached.
    static constexpr float kArrowReach = 1.3f;
    static constexpr float kPikeReach = 2.6f;

    // The wave that ended since the last call, if one did.
    bool Update(const GameSession& gm, Ended& ended);
    // The island being played this frame (null when the game is not playing).
    const IslandManager* island() const { return island_; }

private:
    static bool Reached(const GameSession& gm, const IslandManager& island);

    const IslandManager* island_ = nullptr;  // this frame's only: re-read every Update
    bool wasPlaying_ = false;
    Ended last_;
};

} // namespace game
