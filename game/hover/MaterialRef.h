#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

// A material that a renderer owns, held without owning it: reads empty once the
// renderer is destroyed or has let the material go (given new materials, say), so a
// cached list of materials never points at freed ones.
class MaterialRef {
public:
    MaterialRef() = default;
    MaterialRef(engine::Renderer& renderer, const engine::MaterialPtr& material);

    engine::Material* get() const;
    // The material as a shared pointer, for tweens that watch it; empty when gone.
    engine::MaterialPtr lock() const;
    engine::Material* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    engine::Ref<engine::Renderer> renderer_;
    std::weak_ptr<engine::Material> material_;
};

} // namespace game
