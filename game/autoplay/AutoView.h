#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class GameSession;
class PlayerManager;
class HandManager;
class DirectHand;
class BeamCast;
class HandPivot;
class IslandManager;
class HoverObject;
class EnemyManager;
class ArrowManager;

// What the autoplayer sees in one frame (Look), and what it reads off it: where to aim at
// a thing, whether the beam can reach a point or see a thing, how soon a pikeman arrives.
// It only reads the game.
struct AutoView {
    GameSession* gm = nullptr;
    PlayerManager* player = nullptr;
    HandManager* hand = nullptr;
    DirectHand* direct = nullptr;
    BeamCast* beam = nullptr;
    HandPivot* pivot = nullptr;
    IslandManager* island = nullptr;
    std::vector<EnemyManager*> standing;  // of the wave in play
    bool fortressWork = false;            // last wave, fortress still too whole

    // Where the aim goes on an enemy's body: its pelvis raised by this, else its root (at
    // the feet when standing) raised by one of the others.
    static constexpr float kPelvisLift = 0.25f, kStandingLift = 1.f, kFallenLift = 0.3f;
    // Seconds ahead an arrow in flight is aimed at.
    static constexpr float kArrowLead = 0.06f;
    // Seconds before a pikeman arrives when it is not running at the player.
    static constexpr float kNever = 1e9f;

    static AutoView Look();
    // The game is playing and the hand is there to be used.
    bool Ready() const;

    // A hover that is still in play: not being destroyed, removed or vanishing.
    static bool Usable(const HoverObject* h);
    // The hover as an enemy or an arrow, or null.
    static const EnemyManager* AsEnemy(const HoverObject* h);
    static const ArrowManager* AsArrow(const HoverObject* h);
    bool IsStanding(const HoverObject* h) const;

    static engine::Vector3 AimPoint(const HoverObject* h);
    // Where a push of the hover starts from.
    static engine::Vector3 PushOrigin(const HoverObject* h);
    engine::Vector3 BeamStart() const;
    // The pivot can turn the beam onto the point.
    bool Reachable(const engine::Vector3& point) const;
    // Nothing else is hit first on the beam's way to the hover.
    bool Visible(const HoverObject* h) const;
    // Seconds before a pikeman running at the player arrives; kNever for anyone else.
    float Eta(const EnemyManager* e) const;
    // The fortress chunk to throw at, if the beam can reach one.
    std::optional<engine::Vector3> FortressPoint() const;
};

} // namespace game
