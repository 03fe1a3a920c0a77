/*
 * Resets a frame's list and counts the work in it, without touching the GPU.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Clear() {
    camera = FrameCamera{};
    light = FrameLight{};
    opaque.clear();
    outlines.clear();
    transparent.clear();
    fxVertices.clear();
    ui.clear();
    uiVertices.clear();
}

int DrawList::DrawCalls() const {
    // The leading 1 is the sky. A transparent mesh costs one call, one more with an outline and
    // one more with a depth prepass, so a fading outlined object takes three.
    int n = 1 + static_cast<int>(opaque.size() + outlines.size() + ui.size());
    for (const auto& t : transparent) {
        n += (t.kind == TransparentDraw::Kind::Mesh && !t.outline.instances.empty()) ? 2 : 1;
        if (t.kind == TransparentDraw::Kind::Mesh && t.body.depthPrepass) ++n;
    }
    return n;
}

int DrawList::MeshInstances() const {
    size_t n = 0;
    for (const auto& b : opaque) n += b.instances.size();
    for (const auto& b : outlines) n += b.instances.size();
    for (const auto& t : transparent) n += t.body.instances.size() + t.outline.instances.size();
    return static_cast<int>(n);
}

} // namespace engine
