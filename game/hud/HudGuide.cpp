/*
 * Decides each frame what hint the player needs and fades three children to match: words, a mark
 * over a point of the world, and a meter. Update first compares the counts of enemies, chunks and
 * lifted objects with the last frame's to time how long nothing has happened. From that and from
 * whether only the fortress is left it picks say_ and the point to mark. Everything runs on
 * clock_, which adds up unscaled time, so hints keep their pace in slow motion.
 */
#include "game/hud/HudGuide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/UIImage.h"
#include "game/enemies/EnemyManager.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/hover/HoverObject.h"
#include "game/hud/HudHint.h"
#include "game/hud/HudText.h"
#include "game/islands/IslandCheck.h"
#include "game/islands/IslandManager.h"
#include "game/islands/MainFortress.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

namespace game {

SKY_COMPONENT(HudGuide, toolkit::MonoValues);

// The alpha lives with the caller and moves even when the child or its canvas group is missing. At
// fadeSpeed 5 a full fade takes 0.2 s. The child is returned even without a canvas group.
engine::SceneObject* HudGuide::Fade(const char* child, float& alpha, bool show, float dt) {
    alpha = std::clamp(alpha + (show ? fadeSpeed : -fadeSpeed) * dt, 0.f, 1.f);
    engine::SceneObject* o = gameObject().FindChild(child);
    if (auto* group = o ? o->GetComponent<engine::CanvasGroup>() : nullptr) group->alpha = alpha;
    return o;
}

void HudGuide::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    clock_ += dt;
    const GameSession* gm = Fast::game();
    const PlayerManager* player = gm ? gm->Player.get() : nullptr;
    const HandManager* hand = player ? player->Hand() : nullptr;
    // Outside play there is no island, so fighting is false, the quiet timer restarts and all
    // three children fade out.
    IslandManager* island = gm && gm->IsPlaying() ? gm->CurrentIsland() : nullptr;
    const IslandCheck* check = island ? island->GetComponent<IslandCheck>() : nullptr;
    const MainFortress* fortress = island ? island->Fortress.get() : nullptr;
    const bool fighting = check && island->OnPlaying && hand;

    // Progress: anything knocked down, broken away or newly lifted.
    const int standing = fighting ? check->StandingEnemies() : 0;
    const int chunks = fighting ? check->ChunksToBreak() : 0;
    int lifted = 0;
    if (gm)
        for (const auto& h : gm->Hovers) lifted += h && h->IsHovering() ? 1 : 0;
    // Only a fall in enemies or chunks, or a rise in lifted objects, is progress. A rise in
    // enemies, as when more come to stand, just becomes the new baseline, and so does letting an
    // object go.
    if (!fighting || standing < standing_ || chunks < chunks_ || lifted > lifted_) progressAt_ = clock_;
    standing_ = standing;
    chunks_ = chunks;
    lifted_ = lifted;
    // The quiet spell counts only while the player could act.
    if (!hand || !hand->IsActive) progressAt_ = std::max(progressAt_, clock_ - quietTime * 0.5f);
    // The line above caps the time counted while the hand is inactive at half of quietTime. With 5
    // s, a hint therefore comes at the earliest 2.5 s after the hand is active again.
    const bool quiet = fighting && hand->IsActive && clock_ - progressAt_ >= quietTime;

    const bool wall = fighting && check->OnlyFortressLeft();
    // -1 means the wall phase isn't running. Clearing it here lets the next wall phase show its
    // first word for the full textTime.
    if (!wall) wallSince_ = -1.f;
    else if (wallSince_ < 0.f) wallSince_ = clock_;

    // What to say, and what to mark.
    say_ = Say::Nothing;
    std::optional<engine::Vector3> markAt;
    if (wall) {
        // The quiet hint takes the place of the first word. Between textTime and the quiet spell
        // nothing is said, but the mark stays on the wall.
        if (quiet) say_ = Say::WallThrow;
        else if (clock_ - wallSince_ < textTime) say_ = Say::Wall;
        // The chosen chunk is kept until it detaches, so the mark doesn't jump about as the player
        // moves or turns.
        engine::FractureChunk* chunk = markChunk_.get();
        if (!chunk || chunk->IsDetached()) {
            // A chunk the hand can aim at is preferred. If that finds none, the search runs again
            // without the condition, so there may still be something to mark.
            chunk = fortress->MarkChunk(player->Position(), player->transform().forward(),
                                        [hand](const engine::Vector3& p) { return hand->CanAimAt(p); });
            if (!chunk) chunk = fortress->MarkChunk(player->Position(), player->transform().forward());
            markChunk_.Reset(chunk);
        }
        if (chunk) markAt = chunk->transform().position();
    } else if (quiet && standing > 0) {
        say_ = Say::Enemy;
        if (const EnemyManager* nearest = check->NearestStanding(player->Position())) markAt = nearest->BodyPosition() + engine::Vector3(0.f, HandManager::kAimHeight, 0.f);
    }
    // Drops the chunk once the wall phase ends, so that the next one chooses afresh.
    if (!wall) markChunk_.Reset();

    // With nothing to say the old words are left in place, so they stay readable while they fade
    // out.
    if (say_ != Say::Nothing) {
        const char* fallback = say_ == Say::Wall        ? "Break the wall!"
                               : say_ == Say::WallThrow ? "Throw things at the mark"
                                                        : "Hold the beam on an enemy";
        const std::string& key = say_ == Say::Wall ? wallKey : say_ == Say::WallThrow ? throwKey : enemyKey;
        engine::SceneObject* text = gameObject().FindChild("Text");
        SetHudText(text ? text->FindChild("Words") : nullptr, HudText(key, fallback));
    }
    // The beam lesson of the first levels speaks in the same place, and first.
    const engine::SceneObject* hud = gameObject().parent();
    const engine::SceneObject* lessonObj = hud ? hud->FindChild("Hint") : nullptr;
    const HudHint* lesson = lessonObj ? lessonObj->GetComponent<HudHint>() : nullptr;
    const bool lessonOn = lesson && (lesson->stage() == HudHint::Stage::Hold || lesson->stage() == HudHint::Stage::Release);
    // The lesson holds back only the words. The mark and the meter still show beside it.
    Fade("Text", textAlpha_, say_ != Say::Nothing && !lessonOn, dt);

    // No fraction comes back without a camera or for a point behind it. The mark then fades out
    // where it last stood, since it is no longer anchored.
    std::optional<engine::Vector2> markFraction = markAt ? ScreenFraction(*markAt) : std::nullopt;
    engine::SceneObject* mark = Fade("Mark", markAlpha_, markFraction.has_value(), dt);
    if (mark && markFraction) {
        // A point off the screen keeps its mark at the border: a fraction of 1.3 across becomes
        // 0.95.
        AnchorMark(*mark, glm::clamp(*markFraction, engine::Vector2(0.05f), engine::Vector2(0.95f)));
        // Swings between 0.82 and 1.18 of the mark's own size.
        markShape_.Scale(*mark, 1.f + 0.18f * std::sin(clock_ * pulseSpeed));
    }

    // How much of the fortress must still fall, while it matters: the island's last wave.
    const bool meter = fighting && island->IsLastWave() && fortress && fortress->TotalChunks > 0;
    if (meter) {
        // The chunks that may stay standing, rounded down; the small addend keeps a product just
        // under a whole number from losing one. With a steadiness of 0.25 and 10 chunks, 2 may
        // stay and 8 must fall, so 4 still to break give a share of 0.5.
        const float allowed = std::floor(check->steadiness() * static_cast<float>(fortress->TotalChunks) + 1e-4f);
        const float toFall = static_cast<float>(fortress->TotalChunks) - allowed;
        share_ = toFall > 0.f ? std::clamp(static_cast<float>(chunks) / toFall, 0.f, 1.f) : 0.f;
    }
    // share_ keeps its last value when the meter no longer applies, so the bar doesn't change
    // while it fades out.
    engine::SceneObject* m = Fade("Meter", meterAlpha_, meter && share_ > 0.f, dt);
    engine::SceneObject* back = m ? m->FindChild("Back") : nullptr;
    engine::SceneObject* fill = m ? m->FindChild("Fill") : nullptr;
    auto* backImage = back ? back->GetComponent<engine::UIImage>() : nullptr;
    auto* fillImage = fill ? fill->GetComponent<engine::UIImage>() : nullptr;
    if (backImage && fillImage) {
        // The full right edge must be saved before the first overwrite, or the bar would shrink
        // from its already shortened width and never grow back.
        if (!fillTaken_) {
            fillMax_ = fillImage->offsetMax;
            fillTaken_ = true;
        }
        // Only the right edge moves. With edges at -100 and 100, a share of 0.25 puts it at -50.
        fillImage->offsetMax.x = fillImage->offsetMin.x + (fillMax_.x - fillImage->offsetMin.x) * share_;
    }
}

} // namespace game
