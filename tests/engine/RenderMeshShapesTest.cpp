/*
 * Checks the geometry of the library meshes, the seeded rock and the convex hull builder without
 * drawing anything. One helper walks a mesh's triangles and tests normals, winding, facing and,
 * for solids, that the surface has no holes; the tests add sizes, triangle counts and area. The
 * hull tests cover a known box, a random cloud and inputs that enclose no volume.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

#include "engine/render/Mesh.h"
#include "engine/render/MeshShapes.h"

using namespace engine;

namespace {

using Key = std::tuple<long, long, long>;
// Flat shading needs separate vertices where faces meet, so corners are matched by position and
// not by index. Rounding to a 1e-4 grid (0.5 becomes 5000) lets tiny float differences still
// match.
Key At(const Vector3& p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

// Every triangle: one unit normal shared by its corners, wound so (b-a)x(c-a) runs
// along it, and pointing away from `inside`. Every edge is met by exactly one edge
// running the other way (the surface is closed) when `closed` is asked for.
void ExpectFlatOutward(const Mesh& m, const Vector3& inside, bool closed, const std::string& what) {
    // These two guard the indexing below. A failed ASSERT leaves this helper but not the test that
    // called it.
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        const Vector3 a = m.positions[i[0]], b = m.positions[i[1]], c = m.positions[i[2]];
        const Vector3 n = m.normals[i[0]];
        EXPECT_NEAR(glm::length(n), 1.f, 1e-4f) << what;
        // Compared exactly: the three corners are expected to carry copies of one normal.
        EXPECT_EQ(m.normals[i[1]], n) << what;
        EXPECT_EQ(m.normals[i[2]], n) << what;
        const Vector3 cross = glm::cross(b - a, c - a);
        // Above 0.999 means within about 2.6 degrees. A triangle with no area normalizes to NaN,
        // which fails the comparison, so degenerate triangles are caught too.
        EXPECT_GT(glm::dot(glm::normalize(cross), n), 0.999f) << what << " triangle " << t / 3;
        // Holds for shapes whose whole surface can be seen from `inside`, as with convex ones; a
        // deep fold would fail here although its winding was right.
        EXPECT_GT(glm::dot((a + b + c) / 3.f - inside, n), 0.f) << what << " triangle " << t / 3 << " faces inward";
        // Edges keep their direction: triangle abc adds ab, bc and ca, and a neighbour wound the
        // same way adds ba for the shared side.
        for (int k = 0; k < 3; ++k) ++edges[{At(m.positions[i[k]]), At(m.positions[i[(k + 1) % 3]])}];
    }
    if (!closed) return;
    for (const auto& [edge, count] : edges) {
        // A doubled triangle or a neighbour wound the wrong way makes this 2.
        EXPECT_EQ(count, 1) << what << ": an edge is used twice the same way";
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << what << ": an edge has no partner (a hole)";
    }
}

} // namespace

TEST(RenderMeshShapes, LibraryShapesHaveTheirSizeCountAndFacing) {
    struct Case {
        const char* name;
        Vector3 size;
        size_t triangles;
        // False for the two flat shapes, which have no inside to face away from and have open
        // borders.
        bool solid;
    };
    const Case cases[] = {
        {"Cube", {1, 1, 1}, 12, true},       {"Sphere", {1, 1, 1}, 12 * 14, true},
        {"Capsule", {1, 2, 1}, 12 * 12, true}, {"Cylinder", {1, 2, 1}, 48, true},
        {"Cone", {1, 1, 1}, 24, true},       {"Quad", {1, 1, 0}, 2, false},
        {"Plane", {10, 0, 10}, 2, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(MeshLibrary::Has(c.name)) << c.name;
        auto m = MeshLibrary::Get(c.name);
        EXPECT_EQ(m->name, c.name);
        EXPECT_EQ(m->indices.size() / 3, c.triangles) << c.name;
        for (int k = 0; k < 3; ++k) {
            // Together with the zero centre this fixes both ends of an axis: the capsule, 2 high,
            // runs from y = -1 to 1.
            EXPECT_NEAR(m->bounds.size[k], c.size[k], 1e-5f) << c.name << " axis " << k;
            EXPECT_NEAR(m->bounds.center[k], 0.f, 1e-5f) << c.name << " axis " << k;
        }
        if (c.solid) ExpectFlatOutward(*m, Vector3(0.f), true, c.name);
    }
    EXPECT_EQ(MeshLibrary::Get("Quad")->normals[0], Vector3(0, 0, -1));   // seen by a camera looking along +z
    EXPECT_EQ(MeshLibrary::Get("Plane")->normals[0], Vector3(0, 1, 0));
}

TEST(RenderMeshShapes, RockIsAClosedBoulderAndTheSameForTheSameSeed) {
    auto rock = MeshLibrary::Get("Rock");
    EXPECT_GT(rock->indices.size(), 3u * 20);
    ExpectFlatOutward(*rock, Vector3(0.f), true, "Rock");
    EXPECT_LE(rock->bounds.size.x, 1.f);
    // Exact equality, so the generator may depend on nothing but its seed.
    EXPECT_EQ(MeshShapes::Rock(3)->positions, MeshShapes::Rock(3)->positions);
    EXPECT_NE(MeshShapes::Rock(3)->positions, MeshShapes::Rock(4)->positions);
}

TEST(RenderMeshShapes, ConvexHullOfACubeCloudIsTheCube) {
    std::vector<Vector3> pts;
    // The bits of i pick the corner: i = 5 (binary 101) gives x = 1, y = 0, z = 3. The box spans 2
    // x 2 x 6 around (0, 1, 0).
    for (int i = 0; i < 8; ++i) pts.emplace_back((i & 1) ? 1.f : -1.f, (i & 2) ? 2.f : 0.f, (i & 4) ? 3.f : -3.f);
    // Interior points and points in the middle of faces add nothing.
    pts.insert(pts.begin() + 3, {{0, 1, 0}, {0.5f, 0.2f, -1}, {1, 1, 0}, {0, 2, 1}});
    // The extra points sit at indexes 3 to 6, among the corners, so the result cannot depend on
    // the corners coming first.
    auto hull = MeshShapes::ConvexHull(pts);
    ExpectFlatOutward(*hull, Vector3(0, 1, 0), true, "cube hull");
    EXPECT_EQ(hull->bounds.center, Vector3(0, 1, 0));
    EXPECT_EQ(hull->bounds.size, Vector3(2, 2, 6));
    // Whatever the extras on the faces did, the surface is the box's six sides.
    float area = 0.f;
    for (size_t t = 0; t < hull->indices.size(); t += 3) {
        const Vector3 a = hull->positions[hull->indices[t]], b = hull->positions[hull->indices[t + 1]],
                      c = hull->positions[hull->indices[t + 2]];
        area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
        const Vector3 n = glm::abs(hull->normals[hull->indices[t]]);
        // An axis-aligned unit normal has one component of size 1; abs lets opposite sides share
        // the check.
        EXPECT_NEAR(std::max({n.x, n.y, n.z}), 1.f, 1e-5f);
    }
    // 2 * (4 + 12 + 12) = 56. Overlapping triangles would raise the sum and missing ones lower it.
    EXPECT_NEAR(area, 2.f * (2 * 2 + 2 * 6 + 2 * 6), 1e-3f);
}

TEST(RenderMeshShapes, ConvexHullEnclosesEveryPoint) {
    // What is checked below holds for any cloud with volume, so the exact points, which can differ
    // between standard libraries, do not matter.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    std::vector<Vector3> pts;
    for (int i = 0; i < 300; ++i) pts.emplace_back(u(rng) * 2.f, u(rng), u(rng) * 0.5f);
    auto hull = MeshShapes::ConvexHull(pts);
    // The average of points that are not all in one plane lies strictly inside their hull, which
    // makes it a valid `inside`.
    Vector3 centroid(0.f);
    for (const auto& p : pts) centroid += p;
    centroid /= static_cast<float>(pts.size());
    ExpectFlatOutward(*hull, centroid, true, "random hull");
    for (size_t t = 0; t < hull->indices.size(); t += 3) {
        const Vector3 a = hull->positions[hull->indices[t]];
        const Vector3 n = hull->normals[hull->indices[t]];
        // The signed distance from the face's plane. A face's own corners give about 0, so 1e-4
        // leaves room for rounding. ASSERT stops at the first stray point instead of logging
        // hundreds.
        for (const auto& p : pts) ASSERT_LE(glm::dot(p - a, n), 1e-4f) << "a point lies outside the hull";
    }
}

TEST(RenderMeshShapes, ConvexHullOfTooFewOrFlatPointsIsEmpty) {
    // A hull needs four points that do not share a plane; each set falls short in its own way.
    const std::vector<std::vector<Vector3>> degenerate = {
        {},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0.3f}},  // all in one plane
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},  // on one line
    };
    for (size_t i = 0; i < degenerate.size(); ++i) {
        // A hull that cannot be built comes back as an empty mesh, not as null, so callers may
        // look inside it without a check.
        auto hull = MeshShapes::ConvexHull(degenerate[i]);
        EXPECT_TRUE(hull->indices.empty()) << "case " << i;
        EXPECT_TRUE(hull->positions.empty()) << "case " << i;
    }
}
