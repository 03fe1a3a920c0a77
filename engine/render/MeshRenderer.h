#pragma once
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh (by library name) with its materials.
class MeshRenderer : public Renderer {
public:
    std::string mesh = "Cube";
    bool castShadows = true;

    std::shared_ptr<const Mesh> GetMesh() const { return MeshLibrary::Get(mesh); }
    Bounds bounds() const override { return WorldBox(GetMesh()->bounds); }

    template <class V>
    void Fields(V& v) {
        v("mesh", mesh);
        v("castShadows", castShadows);
    }
};

// A mesh renderer whose pose comes from an animated body (limbs are child objects
// moved by the body's pose hook); kept apart so bodies can require one.
class SkinnedMeshRenderer : public MeshRenderer {};

} // namespace engine
