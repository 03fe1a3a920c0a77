/*
 * Shows one large word for the state of the session or for a wave that has just ended. Update asks
 * the wave watcher and the session what happened, and Show writes the word and restarts since_,
 * from which both the fade and the pop in size are then computed each frame. Wave words expire by
 * themselves, while the passed and failed ones stay up. It counts unscaled time, so slow motion
 * doesn't stretch it.
 */
#include "game/hud/HudBanner.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/UIText.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/hud/HudText.h"

namespace game {

SKY_COMPONENT(HudBanner, toolkit::MonoValues);

// Starts a word from time zero. The text's own colour is saved before the first overwrite, since
// otherwise a passed or failed word after a perfect wave would keep the perfect colour.
void HudBanner::Show(Shown what, const std::string& text) {
    shown_ = what;
    since_ = 0.f;
    engine::SceneObject* o = gameObject().FindChild("Text");
    SetHudText(o, text);
    if (auto* ui = o ? o->GetComponent<engine::UIText>() : nullptr) {
        if (!colorTaken_) {
            baseColor_ = ui->color;
            colorTaken_ = true;
        }
        ui->color = what == Shown::Perfect ? perfectColor : what == Shown::Cleared ? clearedColor : baseColor_;
    }
}

void HudBanner::Update() {
    const GameSession* gm = Fast::game();
    if (!gm) return;
    // The last wave of the last island passes the level, any other is a cleared wave.
    WaveWatch::Ended wave;
    // Runs before the branches so that the watcher also follows the frames in which the session
    // has failed or finished. The fields of wave are read only when this gives true.
    const bool waveEnded = waves_.Update(*gm, wave);
    if (gm->IsFailed()) {
        // Comparing with shown_ starts the word once, as a Show every frame would hold since_ near
        // zero and the word would never fade in.
        if (shown_ != Shown::Failed) Show(Shown::Failed, HudText(failedKey, "LEVEL FAILED"));
    } else if (gm->IsFinished()) {
        if (shown_ != Shown::Passed) Show(Shown::Passed, HudText(passedKey, "LEVEL PASSED"));
    } else if (waveEnded && shown_ != Shown::Passed) {
        if (wave.final)
            Show(Shown::Passed, HudText(passedKey, "LEVEL PASSED"));
        else if (!wave.reached)
            Show(Shown::Perfect, HudText(perfectKey, "PERFECT"));
        else
            Show(Shown::Cleared, HudText(clearedKey, "CLEARED"));
    }

    since_ += engine::Time::unscaledDeltaTime();
    const bool brief = shown_ == Shown::Perfect || shown_ == Shown::Cleared;
    if (brief && since_ > perfectTime) shown_ = Shown::None;

    // With perfectTime 1.1 a wave word rises over 0.15 s, is full until 0.8 s and is gone at 1.1
    // s. Passed and failed only rise, over 0.2 s.
    float alpha = 0.f;
    if (shown_ == Shown::Perfect || shown_ == Shown::Cleared)
        alpha = std::clamp(std::min(since_ / 0.15f, (perfectTime - since_) / 0.3f), 0.f, 1.f);
    else if (shown_ != Shown::None)
        alpha = std::clamp(since_ / 0.2f, 0.f, 1.f);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = alpha;

    engine::SceneObject* text = gameObject().FindChild("Text");
    if (auto* ui = text ? text->GetComponent<engine::UIText>() : nullptr) {
        // The size is taken once, before the pop changes it, so pops don't build on each other.
        if (baseSize_ <= 0.f) baseSize_ = ui->fontSize;
        // With the defaults the text starts at 1.35 times its size, is at 1.175 after 0.125 s and
        // at 1 from 0.25 s on. The floor avoids a division by zero when popTime is 0.
        const float pop = std::clamp(since_ / std::max(popTime, 1e-3f), 0.f, 1.f);
        ui->fontSize = shown_ == Shown::None ? baseSize_ : baseSize_ * (popScale + (1.f - popScale) * pop);
    }
}

} // namespace game
