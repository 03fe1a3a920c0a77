/*
 * Checks renderer and material afresh on every access; a dead renderer yields null even if
 * something else still holds the material.
 */
#include "game/hover/MaterialRef.h"

namespace game {

MaterialRef::MaterialRef(engine::Renderer& renderer, const engine::MaterialPtr& material)
    : renderer_(&renderer), material_(material) {}

engine::Material* MaterialRef::get() const { return lock().get(); }

engine::MaterialPtr MaterialRef::lock() const { return renderer_ ? material_.lock() : nullptr; }

} // namespace game
