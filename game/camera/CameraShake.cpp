/*
 * Picks shake parameters by trigger, weakens them with distance and passes them to ObjectShake.
 * The trigger overload forwards to the parameter overload, which skips the weakening when no
 * position is given.
 */
#include "game/camera/CameraShake.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "game/core/GameSession.h"
#include "toolkit/ext/Handy.h"

namespace game {

SKY_COMPONENT(CameraShake, ObjectShake);

void CameraShake::Awake() {
    Service::Awake();
    gameCleaned_ = GameSession::GameCleaned.Subscribe(this, &CameraShake::Reset);
}

ShakeParameters CameraShake::ParametersOf(ShakeTrigger trigger) const {
    switch (trigger) {
        case ShakeTrigger::Lose: return lose;
        case ShakeTrigger::Bite: return bite;
    }
    // Reached only by a value outside the enum's two kinds; the result has zero amplitude.
    return ShakeParameters::Default();
}

void CameraShake::MakeShake(ShakeTrigger trigger, std::optional<Vector3> pos) {
    MakeShake(ParametersOf(trigger), pos);
}

void CameraShake::MakeShake(const ShakeParameters& prms, std::optional<Vector3> pos) {
    if (!pos) {
        ObjectShake::MakeShake(prms);
        return;
    }
    const Vector3 cam = Position();
    if (pos->z < cam.z) return;
    const float d = glm::distance(cam, *pos);
    // The range runs backwards so that nearer is stronger: with maxDistance 20, an event 5 away
    // gives 0.75.
    const float factor = toolkit::Handy::InverseLerp(maxDistance, 0.f, d);
    ObjectShake::MakeShake(prms.MultiplyBy(factor));
}

void CameraShake::Reset() { ObjectShake::Reset(); }

} // namespace game
