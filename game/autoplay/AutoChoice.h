#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

struct AutoView;
class HoverObject;
class EnemyManager;

// How the autoplayer ranks what it could go for. A score is lower the more pressing the
// target (higher for the lifted object to throw first).
struct ChoiceWeights {
    // Seconds before a pikeman arrives that make it first.
    static constexpr float kDanger = 2.5f;
    // Of kDanger: a pikeman this close makes the player drop what it is lifting...
    static constexpr float kDropFor = 0.6f;
    // ...and give up lining up a throw at someone else.
    static constexpr float kAbandonThrowFor = 0.5f;
    // An enemy not running at the player scores this plus its distance times kPerMetre.
    static constexpr float kIdle = 20.f, kPerMetre = 0.1f;
    // Added for an enemy the beam cannot see, and one out of the hand's reach.
    static constexpr float kHidden = 10.f, kOutOfReach = 40.f;
    // Added to a pikeman's arrival, for the danger, when it is out of reach.
    static constexpr float kDangerOutOfReach = 1.f;
    // Arrows in flight at the player are caught within this distance.
    static constexpr float kArrowCatch = 14.f;
    // Ammunition for the fortress scores its distance: a fallen enemy less, an arrow more,
    // one the beam cannot see much more.
    static constexpr float kAmmoEnemy = -3.f, kAmmoArrow = 3.f, kAmmoHidden = 12.f;
    // The lifted object to throw: its charge, plus these for an enemy and an arrow.
    static constexpr float kLiftedEnemy = 2.f, kLiftedArrow = -1.f;
    // A running pikeman's approach is led for throws that take less than this (seconds).
    static constexpr float kLeadTime = 2.f;
    // A throw goes at least this far forwards.
    static constexpr float kMinForward = 1.5f;
    // Seconds without effect before a target is given up, and for how long.
    static constexpr float kStuckTime = 1.0f, kShunTime = 2.5f;
};

// Target choice: what to lift next, what to throw the lifted object at, and which
// targets the beam makes no progress on (given up for a while).
class AutoChoice {
public:
    struct Target {
        engine::Ref<HoverObject> object;  // an enemy, arrow, prop or fragment
        engine::Vector3 point{0.f};       // the fortress, when no object
        bool fortress = false;
    };
    // The line a throw of the lifted object at a target must take, and the point where
    // the beam has to end for it.
    struct ThrowLine {
        engine::Vector3 from, dir, beamEnd;
    };

    // Forgets the targets given up whose time is over.
    void Forget();

    std::optional<Target> ChooseGrab(const AutoView& v) const;
    std::optional<Target> ChooseThrow(const AutoView& v, const HoverObject* lifted) const;
    // A pikeman to drain at once.
    const EnemyManager* Danger(const AutoView& v) const;
    // The lifted object whose throw counts most.
    static HoverObject* Lifted(const AutoView& v);
    // Still worth lifting, as the grab target.
    bool WorthKeeping(const AutoView& v, HoverObject* g) const;
    // Empty when the hand cannot aim the beam where the throw needs it.
    static std::optional<ThrowLine> LineFor(const AutoView& v, const HoverObject* lifted, const Target& t);
    // Watches the grab target's health and charge, and gives it up after kStuckTime
    // without change.
    void WatchProgress(const HoverObject* g);

private:
    bool Blocked(const HoverObject* h) const;
    // A standing enemy's urgency, lower first.
    static float Urgency(const AutoView& v, const EnemyManager* e, const engine::Vector3& me);

    engine::Ref<HoverObject> watched_;
    float watchedHealth_ = 0.f, watchedCharge_ = 0.f, watchedSince_ = 0.f;
    struct Shunned {
        engine::Ref<HoverObject> object;
        float until;
    };
    std::vector<Shunned> shunned_;
};

} // namespace game
