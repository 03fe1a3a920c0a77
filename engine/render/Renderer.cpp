/*
 * Hands out private material copies on demand and computes world-space boxes. own_ runs parallel
 * to materials_ and marks the slots already copied.
 */
#include "engine/render/Renderer.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_ABSTRACT_COMPONENT(Renderer, Component);

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> m) {
    materials_ = std::move(m);
    // New materials count as shared, so the next request copies them.
    own_.assign(materials_.size(), false);
}

void Renderer::MakeOwn(size_t slot) {
    // Fields exposes materials_ alone, so its length can change without own_ following.
    if (own_.size() != materials_.size()) own_.resize(materials_.size(), false);
    if (own_[slot]) return;
    // An empty slot gets a default material.
    materials_[slot] = std::make_shared<Material>(materials_[slot] ? *materials_[slot] : Material());
    own_[slot] = true;
}

Material* Renderer::material() {
    // Unlike materials(), this creates a first slot when there is none.
    if (materials_.empty()) {
        materials_.push_back(std::make_shared<Material>());
        own_.assign(1, true);
    }
    MakeOwn(0);
    return materials_[0].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < materials_.size(); ++i) {
        MakeOwn(i);
        out.push_back(materials_[i].get());
    }
    return out;
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3(0.f)); }

Bounds Renderer::WorldBox(const Bounds& local) const {
    const Matrix4 m = transform().localToWorldMatrix();
    const Vector3 mn = local.min(), mx = local.max();
    Bounds out(Vector3(m * Vector4(mn, 1.f)), Vector3(0.f));
    // The bits of i pick the corner: 5 means max x, min y, max z. Rotation can make any corner the
    // outermost.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        out.Encapsulate(Vector3(m * Vector4(corner, 1.f)));
    }
    return out;
}

} // namespace engine
