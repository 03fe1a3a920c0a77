#pragma once
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

// Localized texts for the HUD: the language file's text of `key`, or `fallback` when no
// localization manager is up (tests, a scene started on its own).
std::string HudText(std::string_view key, std::string_view fallback);

// Puts `text` into the UI text of `obj`, if it has one.
void SetHudText(engine::SceneObject* obj, const std::string& text);

} // namespace game
