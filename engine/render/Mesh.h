#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangles with per-vertex normals (flat-shaded meshes repeat their vertices).
struct Mesh {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    Bounds bounds;  // local space

    void RecalculateBounds();
};

// Meshes by name: procedural shapes ("Cube", "Sphere", "Capsule", "Cylinder", "Cone",
// "Quad") and meshes made at run time. Unknown names read as the unit cube.
class MeshLibrary {
public:
    using Generator = std::function<std::shared_ptr<Mesh>()>;
    static std::shared_ptr<const Mesh> Get(const std::string& name);
    static bool Has(const std::string& name);
    static void Register(const std::string& name, Generator generator);
    static void Add(std::shared_ptr<Mesh> mesh);
};

} // namespace engine
