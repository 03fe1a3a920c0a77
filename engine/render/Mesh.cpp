/*
 * Computes mesh bounds and serves meshes by name. Generators sit in one table for the whole
 * program, while finished meshes are cached per world; a lookup tries the cache, then the
 * generator, then falls back to a cube. Registering a generator drops the cached mesh of that
 * name, so the next lookup builds it anew.
 */
#include "engine/render/Mesh.h"

#include "engine/core/WorldLocal.h"

namespace engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values
    // from 2 to 5 give 2 to 5, not 0 to 5.
    Vector3 mn = positions[0], mx = positions[0];
    for (const auto& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    bounds = Bounds::FromMinMax(mn, mx);
}

namespace {
// The generators are registered as the program starts (a table every world shares);
// the meshes made from them are each world's own assets.
struct Registry {
    std::map<std::string, MeshLibrary::Generator> generators;
};
// Built on first use, so registrations made while other globals are being initialised find the
// table ready.
Registry& Reg() {
    static Registry r;
    return r;
}
struct MeshCache {
    std::map<std::string, std::shared_ptr<const Mesh>> meshes;
};
std::map<std::string, std::shared_ptr<const Mesh>>& Meshes() { return Local<MeshCache>().meshes; }

std::shared_ptr<Mesh> UnitCube() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& normal : n) {
        // Two axes spanning the face, chosen so the winding faces outward.
        const Vector3 u = std::abs(normal.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // With u and v chosen this way, u cross v equals the normal, so corners taken in the order
        // below wind outward.
        const Vector3 v = glm::cross(normal, u);
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        const Vector3 c = normal * 0.5f;
        m->positions.push_back(c - u * 0.5f - v * 0.5f);
        m->positions.push_back(c + u * 0.5f - v * 0.5f);
        m->positions.push_back(c + u * 0.5f + v * 0.5f);
        m->positions.push_back(c - u * 0.5f + v * 0.5f);
        for (int i = 0; i < 4; ++i) m->normals.push_back(normal);
        m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->RecalculateBounds();
    return m;
}
} // namespace

std::shared_ptr<const Mesh> MeshLibrary::Get(const std::string& name) {
    const Registry& r = Reg();
    auto& meshes = Meshes();
    if (auto it = meshes.find(name); it != meshes.end()) return it->second;
    std::shared_ptr<Mesh> made;
    if (auto g = r.generators.find(name); g != r.generators.end()) made = g->second();
    // Reached for an unknown name or a generator that returned null. The cube is stored only as
    // "Cube", never under the requested name, so a mesh added later under that name is still
    // found.
    if (!made) {
        if (auto it = meshes.find("Cube"); it != meshes.end()) return it->second;
        made = UnitCube();
        meshes["Cube"] = made;
        return made;
    }
    // The library name replaces whatever name the generator gave.
    made->name = name;
    meshes[name] = made;
    return made;
}

bool MeshLibrary::Has(const std::string& name) {
    return Meshes().count(name) > 0 || Reg().generators.count(name) > 0 || name == "Cube";
}

void MeshLibrary::Register(const std::string& name, Generator generator) {
    Reg().generators[name] = std::move(generator);
    Meshes().erase(name);
}

// Replaces a mesh already cached under that name; holders of the old one keep it alive. The
// pointer must not be null, as its name is read first.
void MeshLibrary::Add(std::shared_ptr<Mesh> mesh) {
    const std::string name = mesh->name;
    Meshes()[name] = std::move(mesh);
}

} // namespace engine
