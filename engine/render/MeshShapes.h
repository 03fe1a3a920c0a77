#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// Procedural low-poly meshes, flat-shaded: every triangle has its own three vertices
// and its face normal, wound so that (b - a) x (c - a) points out of the shape.
// Sizes follow the usual primitives: a unit cube, a sphere of diameter 1, a capsule
// and a cylinder of diameter 1 and height 2 along y, a cone of diameter 1 and height
// 1 (apex up), a unit quad in the xy plane facing -z, and a 10 x 10 plane facing +y.
class MeshShapes {
public:
    // Library names: "Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Quad", "Plane",
    // and "Rock" (a lumpy boulder of diameter about 1). Runs once at start-up.
    static void RegisterAll();

    // Shapes
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.f));
    static std::shared_ptr<Mesh> Sphere(int segments = 12, int rings = 8);
    static std::shared_ptr<Mesh> Capsule(int segments = 12, int capRings = 3);
    static std::shared_ptr<Mesh> Cylinder(int segments = 12);
    static std::shared_ptr<Mesh> Cone(int segments = 12);
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Plane();
    // Smallest convex solid around the points. Fewer than four points, or points that
    // all lie in one plane, give an empty mesh.
    static std::shared_ptr<Mesh> ConvexHull(const std::vector<Vector3>& points);
    // A boulder: the hull of points scattered on a squashed sphere, the same for the
    // same seed.
    static std::shared_ptr<Mesh> Rock(uint32_t seed = 7, int pointCount = 18);

private:
    // Appends one flat triangle.
    static void AddTriangle(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c);
    // A surface of revolution around y through the profile (radius, height) points,
    // from bottom to top; a radius of 0 closes the surface at that height.
    static std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments);
};

} // namespace engine
