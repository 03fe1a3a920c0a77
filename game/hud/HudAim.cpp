/*
 * Places the aim mark where the beam ends on the screen and fades it in and out. Each frame Update
 * looks up the beam through the session, player and hand; if one is missing or the game is not
 * playing, the goal is 0 and the mark fades where it last stood.
 */
#include "game/hud/HudAim.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/CanvasGroup.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/hud/HudMarks.h"
#include "game/player/BeamCast.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

namespace game {

SKY_COMPONENT(HudAim, toolkit::MonoValues);

std::optional<engine::Vector2> HudAim::OnScreen(const engine::Vector3& start, const engine::Vector3& end) const {
    const auto inside = [this](const std::optional<engine::Vector2>& f) {
        // With a margin of 0.05, both fractions must lie within 0.05 and 0.95.
        return f && f->x >= margin && f->x <= 1.f - margin && f->y >= margin && f->y <= 1.f - margin;
    };
    auto at = ScreenFraction(end);
    if (inside(at)) return at;
    // An end off the screen (far in the sky): the mark goes to where the beam leaves it.
    float in = 0.f, out = 1.f;
    // Halves the segment 16 times, closing in on the edge to 1/65536 of its length. If no tested
    // point is inside, in stays 0 and the start point is used, clamped below.
    for (int i = 0; i < 16; ++i) {
        const float mid = 0.5f * (in + out);
        (inside(ScreenFraction(start + (end - start) * mid)) ? in : out) = mid;
    }
    at = ScreenFraction(start + (end - start) * in);
    return at ? std::optional(glm::clamp(*at, engine::Vector2(margin), engine::Vector2(1.f - margin))) : std::nullopt;
}

void HudAim::Update() {
    const GameSession* gm = Fast::game();
    const PlayerManager* player = gm ? gm->Player.get() : nullptr;
    const HandManager* hand = player ? player->Hand() : nullptr;
    const BeamCast* beam = hand ? hand->beam.get() : nullptr;
    engine::SceneObject* mark = gameObject().FindChild("Mark");
    std::optional<engine::Vector2> at;
    if (gm && gm->IsPlaying() && hand && hand->IsActive && beam && mark) at = OnScreen(beam->StartPoint(), beam->AimEnd());
    // The beam can be read here because at is filled only when the beam exists.
    const float goal = at ? (beam->AimHit() ? 1.f : skyAlpha) : 0.f;
    // Unscaled time keeps the fade at full speed during slow motion.
    const float step = fadeSpeed * engine::Time::unscaledDeltaTime();
    alpha_ = alpha_ < goal ? std::min(goal, alpha_ + step) : std::max(goal, alpha_ - step);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = alpha_;
    if (at) AnchorMark(*mark, *at);
}

} // namespace game
