#pragma once
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputSource.h"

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

// A built-in player for unattended runs. It plays through the pointer only, like a
// finger: it presses, drags and lifts, and it only looks at the game (where the
// enemies, arrows, props and the fortress are, what the hand and the beam are doing);
// it never calls an operation of the game.
//
// Its play: drag the beam onto the most pressing target (a pikeman about to arrive, an
// arrow in flight, an archer; on the last wave, once the enemies are down, anything it
// can lift) and hold it there until the target is lifted; then swing the aim so that the
// lifted object, once released, flies at the next enemy or at the fortress, and lift the
// finger. Aiming is worked out from the pivot's angles and the drag speeds, so each
// frame's drag is what turns the pivot to the wanted angles.
//
// Its skill (0 < skill <= 1) adds a person's limits; at 1 it plays as well as it can, and
// the lower the skill, the later it reacts to a new target (kReaction), the further off it
// aims (kAimError, the throw tolerance), the slower its finger (kMaxStep) and the more
// often it hesitates before acting (kHesitation). Its own random source, seeded apart from
// the game's, draws the errors, so a skilled and an unskilled run see the same game.
class AutoPlayer : public engine::InputSource {
public:
    explicit AutoPlayer(float skill = 1.f, uint64_t seed = 1);

    void Poll(std::vector<engine::PointerEvent>& out) override;
    float skill() const { return skill_; }

    enum class Phase { Up, Grab, Throw, Rest };
    Phase phase() const { return phase_; }
    // Counters for tests and the log.
    int presses() const { return presses_; }
    int throws() const { return throws_; }

    // The finger works in the hand's aim units (DirectHand::ToAimUnits), on the aim's own
    // steps, and presses at the screen's pixels for them: the hand then reads the very
    // same drags on every screen, so the screen's size never changes play.
    // The middle of where presses land, in aim units from the bottom left.
    static engine::Vector2 HomePosition();
    // How far from it the finger goes, in aim units: room for the pivot's whole range at
    // the drag speeds of the shipped hand.
    static constexpr float kHomeX = 210.f, kHomeY = 320.f;
    static constexpr float kReachX = 200.f, kReachY = 300.f;

    // Tuning of the player itself (not of the game).
    static constexpr float kMaxStep = 70.f;        // aim units a finger moves at most in a 60 fps frame
    static constexpr float kApproach = 0.6f;       // share of the remaining turn taken per frame
    static constexpr float kThrowTolerance = 2.f;  // degrees off the wanted throw line
    static constexpr float kRestTime = 0.12f;      // seconds between a release and the next press
    static constexpr float kReadyCharge = 0.9f;    // charge at which a lifted object is thrown
    static constexpr float kThrowTimeout = 0.8f;   // seconds to line up a throw
    static constexpr float kStuckTime = 1.0f;      // seconds without effect before giving up a target
    static constexpr float kDanger = 2.5f;         // seconds before a pikeman arrives that make it first
    // A person's limits at skill 0; a skill S takes (1 - S) of each.
    static constexpr float kReaction = 0.9f;       // seconds from seeing a new target to acting on it
    static constexpr float kAimError = 1.6f;       // world units the aim is off the target, at most
    static constexpr float kThrowSlack = 9.f;      // extra degrees off the throw line accepted
    static constexpr float kSlowFinger = 0.6f;     // share of the finger's speed lost
    static constexpr float kHesitation = 0.35f;    // chance of pausing before a new target
    static constexpr float kPause = 1.2f;          // seconds such a pause lasts, at most
    static constexpr float kCorrection = 1.5f;     // seconds over which a miss is mostly corrected

private:
    // What the player sees in one frame.
    struct View {
        GameSession* gm = nullptr;
        PlayerManager* player = nullptr;
        HandManager* hand = nullptr;
        DirectHand* direct = nullptr;
        BeamCast* beam = nullptr;
        HandPivot* pivot = nullptr;
        IslandManager* island = nullptr;
        std::vector<EnemyManager*> standing;  // of the wave in play
        bool fortressWork = false;            // last wave, fortress still too whole
        bool Ready() const;
    };
    struct Target {
        engine::Ref<HoverObject> object;  // an enemy, arrow, prop or fragment
        engine::Vector3 point{0.f};       // the fortress, when no object
        bool fortress = false;
    };

    View Look() const;
    // Choosing
    std::optional<Target> ChooseGrab(const View& v) const;
    std::optional<Target> ChooseThrow(const View& v, const HoverObject* lifted) const;
    const EnemyManager* Danger(const View& v) const;  // a pikeman to drain at once
    HoverObject* Lifted(const View& v) const;
    bool WorthKeeping(const View& v, HoverObject* g) const;
    float Eta(const View& v, const EnemyManager* e) const;  // seconds before a pikeman arrives
    bool Blocked(const HoverObject* h) const;
    // Seeing
    engine::Vector3 AimPoint(const HoverObject* h) const;
    engine::Vector3 PushOrigin(const HoverObject* h) const;
    engine::Vector3 BeamStart(const View& v) const;
    bool Reachable(const View& v, const engine::Vector3& point) const;
    bool Visible(const View& v, const HoverObject* h) const;
    std::optional<engine::Vector3> FortressPoint(const View& v) const;
    // The line a throw of `lifted` at `t` must take, and the point where the beam has to
    // end for it; false when the hand cannot aim the beam there.
    struct ThrowLine {
        engine::Vector3 from, dir, beamEnd;
    };
    std::optional<ThrowLine> LineFor(const View& v, const HoverObject* lifted, const Target& t) const;
    // Doing
    engine::Vector2 PressPosition(const View& v) const;
    void Press(const View& v, std::vector<engine::PointerEvent>& out);
    void Release(std::vector<engine::PointerEvent>& out);
    // Lets go of the lifted objects and rests before the next grab.
    void Throw(std::vector<engine::PointerEvent>& out);
    void AimAt(const View& v, const engine::Vector3& point, std::vector<engine::PointerEvent>& out);
    void GrabStep(const View& v, std::vector<engine::PointerEvent>& out);
    void ThrowStep(const View& v, std::vector<engine::PointerEvent>& out);
    void WatchProgress(const HoverObject* g);
    // Human limits: a new target is noticed after a reaction time (and maybe a pause),
    // and aimed at with an error drawn once per target.
    bool Noticed(const HoverObject* target, bool fortress);
    // Still reacting to `target`: a person does not drop a target before acting on it.
    bool Reacting(const HoverObject* target) const;
    // The error shrinks as the player sees the beam miss and corrects, over kCorrection.
    engine::Vector3 Miss(const engine::Vector3& point) const;
    float Unit();  // 0..1 from the player's own random source

    Phase phase_ = Phase::Up;
    bool down_ = false;
    engine::Vector2 finger_{0.f};  // in aim units, on the aim's steps
    float restUntil_ = 0.f;
    float throwSince_ = 0.f;
    Target grab_;
    Target throw_;
    std::optional<Target> pending_;  // the target a press is about to go for
    // Progress on the grab target, to give up one the beam cannot reach.
    engine::Ref<HoverObject> watched_;
    float watchedHealth_ = 0.f, watchedCharge_ = 0.f, watchedSince_ = 0.f;
    struct Shunned {
        engine::Ref<HoverObject> object;
        float until;
    };
    std::vector<Shunned> shunned_;
    int presses_ = 0;
    int throws_ = 0;
    float skill_ = 1.f;
    std::mt19937_64 random_;
    engine::Ref<HoverObject> noticing_;  // the target being noticed
    bool noticingFortress_ = false;
    float noticedAt_ = 0.f;
    engine::Vector3 aimError_{0.f};
};

} // namespace game
