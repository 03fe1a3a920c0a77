/*
 * Turns a mesh into a vertex array with interleaved vertices and an index buffer, once per mesh
 * address, and hands out the stored entry afterwards. Get computes the smoothed normals through
 * SmoothNormals and enables the per-copy attributes, but leaves their source open. BindInstances
 * must therefore run with that vertex array bound before an instanced draw.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/DrawList.h"

namespace engine {

namespace {

// The interleaved layout of the vertex buffer; its members feed attributes 0 to 3 in this order.
struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector3 smooth;
    Vector2 uv;
};

// Rounds to steps of 1/10000 so that vertices split at a hard edge share a key despite tiny float
// differences: 0.5 and 0.50001 both become 5000.
std::tuple<long, long, long> PositionKey(const Vector3& p) {
    constexpr float q = 1e4f;
    return {std::lround(p.x * q), std::lround(p.y * q), std::lround(p.z * q)};
}

} // namespace

std::vector<Vector3> GlMeshCache::SmoothNormals(const Mesh& mesh) {
    std::map<std::tuple<long, long, long>, std::vector<Vector3>> byPosition;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        auto& list = byPosition[PositionKey(mesh.positions[i])];
        // A missing normal counts as zero, which adds nothing to the sum.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0.f);
        bool seen = false;
        // For unit normals this treats directions within about 2.6 degrees as the same. Without
        // it, a flat face whose triangles repeat a corner would count twice and pull the mean
        // towards itself.
        for (const Vector3& m : list) seen = seen || glm::dot(m, n) > 0.999f;
        if (!seen) list.push_back(n);
    }
    std::vector<Vector3> out(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vector3 sum(0.f);
        for (const Vector3& n : byPosition[PositionKey(mesh.positions[i])]) sum += n;
        // At a cube's corner the normals (1,0,0), (0,1,0) and (0,0,1) sum to (1,1,1), so the
        // result points along the diagonal.
        out[i] = SafeNormalize(sum);
    }
    return out;
}

// The mesh must not be null. The key is its address, so changes made to a mesh after its first use
// are not uploaded. The returned reference survives later insertions, because an unordered_map
// does not move its elements when it grows.
const GlMeshCache::Entry& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (auto it = entries_.find(mesh.get()); it != entries_.end()) return it->second.entry;
    const std::vector<Vector3> smooth = SmoothNormals(*mesh);
    std::vector<Vertex> verts(mesh->positions.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        verts[i].position = mesh->positions[i];
        verts[i].normal = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0.f, 1.f, 0.f);
        verts[i].smooth = smooth[i];
        verts[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2(0.f);
    }
    Entry e;
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ebo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while e.vao is bound; draws then
    // find the indices without binding them again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, smooth)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Locations 4 to 7 take the four columns of the model matrix, 8 the colour and 9 the params. A
    // divisor of 1 advances them once per copy instead of once per vertex.
    for (GLuint loc = 4; loc <= 9; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(mesh->indices.size());
    return entries_.emplace(mesh.get(), Held{mesh, e}).first->second.entry;
}

// OpenGL 3.3 has no base-instance draw, so the start of a batch is chosen by moving the attribute
// pointers before each draw.
void GlMeshCache::BindInstances(GLuint buffer, size_t byteOffset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(MeshInstance, model) + col * sizeof(Vector4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(byteOffset + offsetof(MeshInstance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(byteOffset + offsetof(MeshInstance, params)));
}

// Needs the GL context still current; the shared meshes are let go afterwards with the map.
GlMeshCache::~GlMeshCache() {
    for (auto& [key, held] : entries_) {
        glDeleteVertexArrays(1, &held.entry.vao);
        glDeleteBuffers(1, &held.entry.vbo);
        glDeleteBuffers(1, &held.entry.ebo);
    }
}

} // namespace engine
