/*
 * Looks up localized HUD words and writes them into UI texts, doing nothing for a null object.
 */
#include "game/hud/HudText.h"

#include "engine/core/SceneObject.h"
#include "engine/render/UIText.h"
#include "game/core/Fast.h"
#include "toolkit/localization/LocalizationManager.h"

namespace game {

std::string HudText(std::string_view key, std::string_view fallback) {
    if (const toolkit::LocalizationManager* loc = Fast::localization()) {
        std::string text = loc->GetText(key);
        // The manager's "Undefined" counts as no text, so a key without a translation also gets
        // the fallback.
        if (text != "Undefined") return text;
    }
    return std::string(fallback);
}

void SetHudText(engine::SceneObject* obj, const std::string& text) {
    if (!obj) return;
    if (auto* ui = obj->GetComponent<engine::UIText>()) ui->text = text;
}

} // namespace game
