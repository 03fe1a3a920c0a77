/*
 * Keeps the level title and the row of island dots in step with the session. Update rewrites the
 * title only when the level number changes, but lays out and colours the dots every frame, so a
 * step to the next island shows at once.
 */
#include "game/hud/HudLevel.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/UIImage.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/hud/HudText.h"

namespace game {

SKY_COMPONENT(HudLevel, toolkit::MonoValues);

// Fills the bar at once, without waiting for the first Update.
void HudLevel::Start() { Update(); }

void HudLevel::Update() {
    const int level = Fast::Level();
    if (level != shownLevel_) {
        shownLevel_ = level;
        SetHudText(gameObject().FindChild("Title"), HudText(key, "LEVEL") + " " + std::to_string(level));
    }
    engine::SceneObject* row = gameObject().FindChild("Islands");
    const GameSession* gm = Fast::game();
    if (!row || !gm) return;
    const int count = static_cast<int>(gm->Islands.size());
    // Centres the row on its anchor: 3 islands at a spacing of 29 put the dots at -29, 0 and 29.
    const float first = -0.5f * dotSpacing * static_cast<float>(count - 1);
    int i = 0;
    for (engine::SceneObject* dot : row->children()) {
        auto* image = dot->GetComponent<engine::UIImage>();
        const bool used = i < count;
        dot->SetActive(used);
        if (used && image) {
            const float x = first + dotSpacing * static_cast<float>(i);
            image->offsetMin = {x - dotSize * 0.5f, dotsY - dotSize * 0.5f};
            image->offsetMax = {x + dotSize * 0.5f, dotsY + dotSize * 0.5f};
            // IslandNumber counts from 1, the loop from 0.
            const int number = i + 1;
            image->color = number < gm->IslandNumber ? passedColor : number == gm->IslandNumber ? currentColor : aheadColor;
        }
        ++i;
    }
}

} // namespace game
