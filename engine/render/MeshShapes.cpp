/*
 * Builds the basic shapes and registers a generator for each with the mesh library. Triangles all
 * go through AddTriangle, which gives them their own vertices, a flat normal and planar texture
 * coordinates. Round shapes are profiles spun around the y axis by Lathe, and rocks are convex
 * hulls of scattered points. Corner order matters throughout, because the normal is derived from
 * it.
 */
#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The shapes are in the library before any scene asks for them, with or without a
// renderer: game code reads mesh bounds headless too.
const bool s_registered = (MeshShapes::RegisterAll(), true);

} // namespace

void MeshShapes::RegisterAll() {
    // Once per process, whichever world or thread asks first (the others wait for it).
    static const bool done = [] {
        // Lambdas are needed because a generator takes no arguments, while several shapes have
        // default ones. Nothing is built here; a shape is made when its name is first looked up.
        MeshLibrary::Register("Cube", [] { return Box(); });
        MeshLibrary::Register("Sphere", [] { return Sphere(); });
        MeshLibrary::Register("Capsule", [] { return Capsule(); });
        MeshLibrary::Register("Cylinder", [] { return Cylinder(); });
        MeshLibrary::Register("Cone", [] { return Cone(); });
        MeshLibrary::Register("Quad", [] { return Quad(); });
        MeshLibrary::Register("Plane", [] { return Plane(); });
        MeshLibrary::Register("Rock", [] { return Rock(); });
        return true;
    }();
    (void)done;
}

// The normal follows from the order a, b, c, so swapping two corners turns the face around.
// Vertices are never shared between triangles, which is what gives the flat shading.
void MeshShapes::AddTriangle(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The length is twice the triangle's area. Triangles with almost none are dropped, as dividing
    // by it would give a meaningless normal.
    if (len < 1e-9f) return;
    const Vector3 normal = n / len;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {normal, normal, normal});
    // Planar mapping on the face's dominant plane: enough for tinted, untextured art.
    const Vector3 an = glm::abs(normal);
    auto uv = [&](const Vector3& p) {
        // Projects along the largest component of the normal, so the face is not squashed edge-on.
        // Adding 0.5 moves a unit shape's range from [-0.5, 0.5] to [0, 1].
        if (an.x >= an.y && an.x >= an.z) return Vector2(p.z, p.y) + 0.5f;
        if (an.y >= an.z) return Vector2(p.x, p.z) + 0.5f;
        return Vector2(p.x, p.y) + 0.5f;
    };
    m.uvs.insert(m.uvs.end(), {uv(a), uv(b), uv(c)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

std::shared_ptr<Mesh> MeshShapes::Box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    const Vector3 h = size * 0.5f;
    const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& normal : n) {
        const Vector3 u = std::abs(normal.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 v = glm::cross(normal, u);
        // Works on a cube from -1 to 1 and scales by the half size. For size (2, 1, 1), the first
        // corner of the +x face is (1, -1, -1) times (1, 0.5, 0.5), or (1, -0.5, -0.5).
        auto corner = [&](float su, float sv) { return (normal + u * su + v * sv) * h; };
        const Vector3 p0 = corner(-1, -1), p1 = corner(1, -1), p2 = corner(1, 1), p3 = corner(-1, 1);
        AddTriangle(*m, p0, p1, p2);
        AddTriangle(*m, p0, p2, p3);
    }
    m->RecalculateBounds();
    return m;
}

// Each profile point is a radius and a height. The profile has to run from bottom to top for the
// faces to point outward; reversed, it would turn the shape inside out.
std::shared_ptr<Mesh> MeshShapes::Lathe(const std::vector<Vector2>& profile, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    auto at = [&](const Vector2& rp, int j) {
        // The remainder brings the last column back to angle 0, so the seam closes on exactly the
        // same positions instead of nearly equal ones.
        const float a = 2.f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
        return Vector3(rp.x * std::sin(a), rp.y, rp.x * std::cos(a));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            const Vector3 p00 = at(profile[i], j), p01 = at(profile[i], j + 1);
            const Vector3 p10 = at(profile[i + 1], j), p11 = at(profile[i + 1], j + 1);
            // A ring of radius 0 is a pole: one of the two triangles collapses and is dropped.
            AddTriangle(*m, p00, p01, p11);
            AddTriangle(*m, p00, p11, p10);
        }
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Sphere(int segments, int rings) {
    // Two rings are the least that give a body: pole, equator, pole.
    rings = std::max(2, rings);
    std::vector<Vector2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // The radius at the poles is set to 0 outright, since the sine of a rounded pi is not
        // quite 0 and could leave thin slivers. With 4 rings, the second point has radius and
        // height of about 0.354 and -0.354.
        profile.emplace_back(i == 0 || i == rings ? 0.f : 0.5f * std::sin(t), -0.5f * std::cos(t));
    }
    auto m = Lathe(profile, segments);
    m->name = "Sphere";
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Capsule(int segments, int capRings) {
    capRings = std::max(1, capRings);
    std::vector<Vector2> profile;
    // Both caps include their equator ring, at y -0.5 and 0.5. Lathe joins these two rings, which
    // forms the straight side without extra points; the whole capsule reaches from y -1 to 1.
    for (int i = 0; i <= capRings; ++i) {  // bottom cap, pole to equator
        const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        profile.emplace_back(i == 0 ? 0.f : 0.5f * std::sin(t), -0.5f - 0.5f * std::cos(t));
    }
    for (int i = 0; i <= capRings; ++i) {  // top cap, equator to pole
        const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        profile.emplace_back(i == capRings ? 0.f : 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t));
    }
    auto m = Lathe(profile, segments);
    m->name = "Capsule";
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Cylinder(int segments) {
    // The points of radius 0 at both ends close the caps. The height is 2 and the radius 0.5.
    auto m = Lathe({{0.f, -1.f}, {0.5f, -1.f}, {0.5f, 1.f}, {0.f, 1.f}}, segments);
    m->name = "Cylinder";
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Cone(int segments) {
    // The first pair of points forms the base disc, the second the slope up to the tip; the height
    // is 1.
    auto m = Lathe({{0.f, -0.5f}, {0.5f, -0.5f}, {0.f, 0.5f}}, segments);
    m->name = "Cone";
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    // This order makes the quad face -z.
    const Vector3 a(-0.5f, -0.5f, 0.f), b(-0.5f, 0.5f, 0.f), c(0.5f, 0.5f, 0.f), d(0.5f, -0.5f, 0.f);
    AddTriangle(*m, a, b, c);
    AddTriangle(*m, a, c, d);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Plane() {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    // This order makes the plane face +y, with sides of length 10.
    const Vector3 a(-5.f, 0.f, -5.f), b(-5.f, 0.f, 5.f), c(5.f, 0.f, 5.f), d(5.f, 0.f, -5.f);
    AddTriangle(*m, a, b, c);
    AddTriangle(*m, a, c, d);
    // The scaling brings that span back to the unit square: -4.5 becomes 0 and 5.5 becomes 1.
    for (auto& uv : m->uvs) uv = uv * 0.1f + 0.45f;  // the planar mapping spans [-4.5, 5.5]
    m->RecalculateBounds();
    return m;
}

// Grows a hull from a tetrahedron, adding one point at a time: faces the point can see are removed
// and the hole is closed with new faces to it. Fewer than four points, or points that all lie on
// one spot, line or plane, give a mesh without triangles.
std::shared_ptr<Mesh> MeshShapes::ConvexHull(const std::vector<Vector3>& points) {
    auto m = std::make_shared<Mesh>();
    m->name = "ConvexHull";
    if (points.size() < 4) return m;

    Vector3 mn = points[0], mx = points[0];
    for (const auto& p : points) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // The tolerance grows with the size of the cloud, so large and small shapes treat rounding
    // alike; the floor covers tiny ones.
    const float eps = std::max(1e-6f, glm::length(mx - mn) * 1e-5f);

    // Starting tetrahedron from extreme points.
    const size_t n = points.size();
    // Picks the lowest x, then the point farthest from it, then the farthest from their line, then
    // the farthest from their plane. Wide starting points keep the first faces from being thin and
    // their normals unreliable.
    size_t i0 = 0;
    for (size_t i = 1; i < n; ++i)
        if (points[i].x < points[i0].x) i0 = i;
    size_t i1 = i0;
    float best = 0.f;
    for (size_t i = 0; i < n; ++i)
        if (float d = glm::length(points[i] - points[i0]); d > best) best = d, i1 = i;
    if (best <= eps) return m;
    size_t i2 = i0;
    best = 0.f;
    const Vector3 axis = glm::normalize(points[i1] - points[i0]);
    for (size_t i = 0; i < n; ++i)
        if (float d = glm::length(glm::cross(points[i] - points[i0], axis)); d > best) best = d, i2 = i;
    if (best <= eps) return m;
    size_t i3 = i0;
    best = 0.f;
    const Vector3 planeN = glm::normalize(glm::cross(points[i1] - points[i0], points[i2] - points[i0]));
    for (size_t i = 0; i < n; ++i)
        if (float d = std::abs(glm::dot(points[i] - points[i0], planeN)); d > best) best = d, i3 = i;
    if (best <= eps) return m;

    struct Face {
        size_t a, b, c;
        Vector3 normal;
        float offset;
    };
    auto makeFace = [&](size_t a, size_t b, size_t c) {
        const Vector3 nrm = glm::normalize(glm::cross(points[b] - points[a], points[c] - points[a]));
        // The offset is the plane's distance along the normal, so a point is outside the face when
        // its dot product with the normal exceeds it.
        return Face{a, b, c, nrm, glm::dot(nrm, points[a])};
    };
    std::vector<Face> faces;
    // The side on which the fourth point lies decides the winding, so all four faces point away
    // from the interior. The visibility test below relies on that.
    if (glm::dot(points[i3] - points[i0], planeN) > 0.f) {
        faces = {makeFace(i0, i2, i1), makeFace(i0, i1, i3), makeFace(i1, i2, i3), makeFace(i2, i0, i3)};
    } else {
        faces = {makeFace(i0, i1, i2), makeFace(i0, i3, i1), makeFace(i1, i3, i2), makeFace(i2, i3, i0)};
    }

    for (size_t p = 0; p < n; ++p) {
        if (p == i0 || p == i1 || p == i2 || p == i3) continue;
        std::vector<bool> visible(faces.size(), false);
        bool any = false;
        for (size_t f = 0; f < faces.size(); ++f)
            if (glm::dot(faces[f].normal, points[p]) - faces[f].offset > eps) visible[f] = any = true;
        // The point is inside the hull or within tolerance of its surface, so it adds nothing.
        if (!any) continue;
        // The horizon: edges of visible faces whose reverse edge belongs to a hidden face.
        std::vector<std::pair<size_t, size_t>> visibleEdges;
        for (size_t f = 0; f < faces.size(); ++f) {
            if (!visible[f]) continue;
            // Edges keep the direction of their face. Two adjacent faces run along a shared edge
            // in opposite directions, which is how inner edges are recognised.
            visibleEdges.insert(visibleEdges.end(),
                                {{faces[f].a, faces[f].b}, {faces[f].b, faces[f].c}, {faces[f].c, faces[f].a}});
        }
        std::vector<Face> kept;
        for (size_t f = 0; f < faces.size(); ++f)
            if (!visible[f]) kept.push_back(faces[f]);
        // For visible faces (0, 1, 2) and (0, 2, 3), edges 2-0 and 0-2 cancel, leaving four
        // horizon edges and so four new faces. Keeping the edge direction makes the new faces
        // point outward as well.
        for (const auto& [a, b] : visibleEdges) {
            const bool inner = std::find(visibleEdges.begin(), visibleEdges.end(), std::make_pair(b, a)) !=
                               visibleEdges.end();
            if (!inner) kept.push_back(makeFace(a, b, p));
        }
        faces = std::move(kept);
    }
    for (const Face& f : faces) AddTriangle(*m, points[f.a], points[f.b], points[f.c]);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> MeshShapes::Rock(uint32_t seed, int pointCount) {
    // A private generator: the shape must not depend on, or disturb, the game's random source.
    uint32_t state = seed * 2654435761u + 1u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2 to the 24th, giving
        // values from 0 up to but not including 1.
        return static_cast<float>(state >> 8) / 16777216.f;
    };
    std::vector<Vector3> pts;
    // Four points are the fewest a hull can be made from.
    for (int i = 0; i < std::max(4, pointCount); ++i) {
        // A uniform height and a uniform angle spread points evenly over a sphere, without
        // crowding at the poles. The draws are separate statements, so their order is fixed and a
        // seed repeats its rock.
        const float z = next() * 2.f - 1.f;
        const float a = next() * 2.f * kPi;
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        // Distances vary between 0.375 and 0.5, which roughens the outline. The factor 0.7 on y
        // flattens the rock to at most 0.35 above and below its centre.
        const float radius = 0.5f * (0.75f + 0.25f * next());
        pts.emplace_back(r * std::cos(a) * radius, z * radius * 0.7f, r * std::sin(a) * radius);
    }
    auto m = ConvexHull(pts);
    m->name = "Rock";
    return m;
}

} // namespace engine
