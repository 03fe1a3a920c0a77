/*
 * Runs a small lesson as a one-way chain of stages: Waiting, Hold, Release, Done. Update moves the
 * stage on from whether the hand takes input and whether anything hovers, fades the whole group,
 * then sets the words and has PlaceFinger draw the finger for that stage. Done is final for this
 * component, so the lesson doesn't come back.
 */
#include "game/hud/HudHint.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/UIImage.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/hover/HoverObject.h"
#include "game/hud/HudText.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

namespace game {

SKY_COMPONENT(HudHint, toolkit::MonoValues);

namespace {
bool AnythingLifted(const GameSession& gm) {
    return std::any_of(gm.Hovers.begin(), gm.Hovers.end(), [](const auto& h) { return h && h->IsHovering(); });
}
} // namespace

// Places the finger at a share of dragPath from its rest place: along 0 is at rest, 1 at the far
// end. With the default path, 0.5 moves it by 50 and 86.5 units, and a raised finger sits 12
// higher.
void HudHint::PlaceFinger(bool down, float along) {
    engine::SceneObject* finger = gameObject().FindChild("Finger");
    auto* image = finger ? finger->GetComponent<engine::UIImage>() : nullptr;
    if (!image) return;
    engine::SceneObject* touch = finger->FindChild("Touch");
    auto* ring = touch ? touch->GetComponent<engine::UIImage>() : nullptr;
    // The rest place and sizes are read once, before the first move. Every later position is
    // worked out from them, so neither the drag nor the scale adds up over frames.
    if (!homeTaken_) {
        fingerHome_ = (image->offsetMin + image->offsetMax) * 0.5f;
        fingerSize_ = image->offsetMax - image->offsetMin;
        if (ring) touchSize_ = ring->offsetMax - ring->offsetMin;
        homeTaken_ = true;
    }
    // A finger lifted off the glass sits a little higher and looks bigger.
    const engine::Vector2 centre = fingerHome_ + dragPath * along + engine::Vector2(0.f, down ? 0.f : 12.f);
    const float scale = down ? 1.f : 1.15f;
    image->offsetMin = centre - fingerSize_ * 0.5f * scale;
    image->offsetMax = centre + fingerSize_ * 0.5f * scale;
    // The ring shares the finger's anchors and centre but keeps its own size.
    if (ring) {
        ring->anchorMin = image->anchorMin;
        ring->anchorMax = image->anchorMax;
        ring->offsetMin = centre - touchSize_ * 0.5f;
        ring->offsetMax = centre + touchSize_ * 0.5f;
        touch->SetActive(down);
    }
}

void HudHint::Update() {
    const GameSession* gm = Fast::game();
    const PlayerManager* player = gm ? gm->Player.get() : nullptr;
    const HandManager* hand = player ? player->Hand() : nullptr;
    const bool playing = gm && gm->IsPlaying() && hand && hand->IsActive;
    const bool lifted = gm && AnythingLifted(*gm);

    switch (stage_) {
    case Stage::Waiting:
        // The level is checked only while waiting, so a lesson under way isn't cut off by it.
        if (Fast::Level() > maxLevel) stage_ = Stage::Done;
        else if (playing) stage_ = lifted ? Stage::Release : Stage::Hold;
        break;
    case Stage::Hold:
        if (lifted) stage_ = Stage::Release;
        break;
    case Stage::Release:
        // Any end of hovering finishes the lesson, since only the lifted state is looked at.
        if (!lifted) stage_ = Stage::Done;
        break;
    case Stage::Done:
        break;
    }

    // If play pauses or the hand goes inactive, the lesson hides but keeps its stage and comes
    // back where it was.
    const bool show = playing && (stage_ == Stage::Hold || stage_ == Stage::Release);
    const float dt = engine::Time::unscaledDeltaTime();
    alpha_ = std::clamp(alpha_ + (show ? fadeSpeed : -fadeSpeed) * dt, 0.f, 1.f);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = alpha_;
    // While hidden the loop's clock stands still. During the last fade out neither branch below
    // runs, so the words and finger stay as they were.
    if (alpha_ <= 0.f) return;

    clock_ += dt;
    if (stage_ == Stage::Hold) {
        SetHudText(gameObject().FindChild("Text"), HudText(holdKey, "HOLD TO LIFT"));
        // Press, drag out and back while held, lift: one loop per period.
        const float t = std::fmod(clock_, period) / period;
        // With a period of 2.2 s the finger is down from 0.22 s to 1.87 s. The cosine takes it out
        // and back smoothly: along is 0 at t = 0.1, 1 at t = 0.475 and 0 again at t = 0.85, so it
        // lifts where it pressed.
        const bool down = t > 0.1f && t < 0.85f;
        const float along = down ? 0.5f - 0.5f * std::cos((t - 0.1f) / 0.75f * 6.2831853f) : 0.f;
        PlaceFinger(down, along);
    } else if (stage_ == Stage::Release) {
        SetHudText(gameObject().FindChild("Text"), HudText(releaseKey, "RELEASE TO THROW"));
        // The raised finger waits halfway along the path.
        PlaceFinger(false, 0.5f);
    }
}

} // namespace game
