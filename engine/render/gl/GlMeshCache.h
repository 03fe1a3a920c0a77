#pragma once
#include "engine/render/gl/GlApi.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// GPU copies of meshes, made on first use and kept for the renderer's life. Each
// vertex carries its position, its flat normal, a smoothed normal for outlines and
// its uv; copies are drawn instanced, their data coming from an instance buffer.
class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
    // The GL context was lost with every copy: drop them all undeleted; each is made
    // again on its next use.
    void Forget() { entries_.clear(); }
    // Points the bound VAO's per-copy attributes at `buffer` from `byteOffset` on.
    static void BindInstances(GLuint buffer, size_t byteOffset);

    // Per vertex, the mean of the distinct face normals meeting at its position, so an
    // outline pushed out along them stays closed at hard edges.
    static std::vector<Vector3> SmoothNormals(const Mesh& mesh);

private:
    struct Held {
        std::shared_ptr<const Mesh> mesh;  // keeps the key's address from being reused
        Entry entry;
    };
    std::unordered_map<const Mesh*, Held> entries_;
};

} // namespace engine
