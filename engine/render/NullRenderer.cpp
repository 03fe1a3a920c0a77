/*
 * Passes the world to the frame builder on each Render and counts the calls.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/MeshShapes.h"

namespace engine {

// Does nothing if the shapes are already registered.
NullRenderer::NullRenderer(ObjectWorld& world) : world_(world) { MeshShapes::RegisterAll(); }

void NullRenderer::Render() {
    builder_.Build(world_, list_);
    ++frames_;
}

} // namespace engine
