// Writes the level scenes Level_1 ... Level_N from the table below: each level a chain of
// islands along one path, with one fight stop per wave, enemies on the ground and on the
// fortress, props and prop spawners, the player, the camera rig and some scenery.
// Templates are referenced by name; the archers' spots follow the shapes of the fortress
// templates, so re-run the tool when those change, as when the table or the layout does.
// The shipped levels are this tool's output and its table is their source: a run
// rewrites every Level_N.json it writes, hand edits included (docs/level-making.md).
// Usage: make_levels [assets folder] (default: the build's).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/spline/Spline.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

// ---------------------------------------------------------------------------------
// The table

struct IslandRow {
    const char* fortress;  // template: "Fortress" (a wall with towers) or "FortressKeep" (a tall keep)
    int waves;
    int archers;  // per wave
    int pikemen;  // per wave
};

// The colours of one level, so that each level reads apart from the others at a glance.
struct Palette {
    const char* skyTop;
    const char* skyBottom;
    const char* grass;
    const char* soil;
    const char* rock;
    const char* crown;     // tree tops
    const char* roof;      // the castle's roofs
    const char* flag;
    const char* stone;     // the castle's towers
    const char* road;
    float cloudLight;      // cloud brightness
};

struct LevelRow {
    float pikeSpeed;   // world units per second
    float pikeReach;   // how far ahead of its stop a pikeman waits
    int spawners;      // prop spawners per island
    std::vector<IslandRow> islands;
    Palette colors;
};

// Level 1 teaches: two slow pikemen, then archers. Later levels bring more islands
// and waves, archers on the higher keep, more and faster pikemen.
const std::vector<LevelRow> kLevels = {
    {1.1f, 9.5f, 2, {{"Fortress", 1, 0, 2}, {"Fortress", 2, 1, 2}},
     {"#3F86E0", "#D9EEFF", "#7CC850", "#9A6B43", "#8C7B6E", "#3E9E4A", "#D8433A", "#FFD23F", "#D9C9A3", "#C9B48A", 1.12f}},
    {1.3f, 9.5f, 2, {{"Fortress", 2, 1, 1}, {"Fortress", 2, 1, 1}},
     {"#5FA8E8", "#FFF1D6", "#A4CF4A", "#A0703F", "#927F6A", "#6BAF3A", "#2F6FD0", "#FFFFFF", "#E3D6B8", "#D6C08E", 1.15f}},
    {1.5f, 10.f, 2, {{"Fortress", 2, 1, 1}, {"Fortress", 2, 2, 1}, {"FortressKeep", 2, 1, 1}},
     {"#E98A4C", "#FFE2B8", "#C9A646", "#8E5B36", "#7E6656", "#D9762B", "#7A3B8F", "#FFB347", "#CDB8A0", "#B89A6A", 1.05f}},
    {1.7f, 10.f, 3, {{"Fortress", 2, 2, 1}, {"FortressKeep", 3, 1, 1}, {"Fortress", 2, 2, 2}},
     {"#7FB6E6", "#F2F7FF", "#EEF3F7", "#8B94A6", "#7B8190", "#2F6E5A", "#3D7FD1", "#E84A5F", "#C8CED8", "#B7BCC6", 1.2f}},
    {1.9f, 10.5f, 3, {{"Fortress", 3, 2, 1}, {"FortressKeep", 3, 1, 2}, {"FortressKeep", 2, 2, 2}},
     {"#2E9BD6", "#FFF4C9", "#E2C57A", "#C08A4E", "#B07D55", "#5E9E3C", "#1F8C8C", "#F6E05E", "#E8D2A6", "#D9B981", 1.15f}},
    {2.1f, 10.5f, 3, {{"Fortress", 2, 2, 2}, {"FortressKeep", 3, 1, 2}, {"Fortress", 3, 2, 2}, {"FortressKeep", 2, 2, 2}},
     {"#5B4B9A", "#F0A7B8", "#6FAE7F", "#6F5A7A", "#6A5F78", "#3C7F6B", "#C23B6B", "#FFD0E0", "#B9AFC8", "#A89BB5", 0.95f}},
    {2.5f, 11.f, 3, {{"FortressKeep", 2, 2, 2}, {"Fortress", 3, 3, 2}, {"FortressKeep", 3, 1, 3}, {"FortressKeep", 2, 2, 3}},
     {"#3A4A6B", "#E37B4A", "#5E7A45", "#5A4034", "#4C4540", "#3A5E34", "#2B2B2B", "#E8412C", "#8A817A", "#7D6A58", 0.85f}},
    {2.7f, 11.f, 3, {{"Fortress", 3, 3, 2}, {"FortressKeep", 3, 1, 3}, {"FortressKeep", 2, 2, 2}, {"Fortress", 3, 3, 3},
                     {"FortressKeep", 2, 2, 3}},
     {"#1E2D5A", "#8FA7E0", "#4F8F6E", "#45506B", "#3D4458", "#2E5E50", "#C9A227", "#9B59F5", "#9AA2B8", "#8890A6", 0.9f}},
};

// ---------------------------------------------------------------------------------
// Layout, in an island's own frame: the character runs along +z on x = 0, the fortress's
// front stands at z = kFortressZ, the ground spans z kGroundFrom..kGroundTo.

// Islands end just behind their fortress and the next one starts a short bridge away, so
// the run from one island's last stop to the next one's first takes about four seconds.
constexpr float kFortressZ = 14.f;
constexpr float kGroundFrom = -9.f;
constexpr float kGroundTo = 21.f;
constexpr float kGroundHalfWidth = 13.f;
constexpr float kBridgeGap = 2.f;
constexpr float kIslandSpacing = kGroundTo - kGroundFrom + kBridgeGap;
// The character starts this far before the first stop: the first fight comes at once.
constexpr float kStartLead = 3.f;

// Fight stops along the island by the number of waves.
std::vector<float> StopsFor(int waves) {
    switch (waves) {
    case 1: return {0.f};
    case 2: return {-3.f, 1.f};
    default: return {-6.f, -2.5f, 1.f};
    }
}

// Spots where archers stand, in the fortress's frame, lowest first: the wall's walk
// between the merlons, then the towers; on the keep, its roof.
struct Spot {
    float x, y, z;
};
const std::vector<Spot> kWallSpots = {{0.5f, 3.f, 0.f},  {-1.5f, 3.f, 0.f}, {2.5f, 3.f, 0.f},
                                      {-3.5f, 3.f, 0.f}, {4.5f, 3.f, 0.f}};
const std::vector<Spot> kTowerSpots = {{-5.5f, 5.f, -0.5f}, {5.5f, 5.f, -0.5f}, {-5.5f, 5.f, 0.5f}, {5.5f, 5.f, 0.5f}};
// Further back on the roof the front edge or the merlons hide an archer from below.
const std::vector<Spot> kKeepSpots = {{-0.5f, 8.f, -1.5f}, {0.5f, 8.f, -1.5f}, {-0.5f, 8.f, -0.5f}, {0.5f, 8.f, -0.5f}};

// Sideways places of the pikemen of one wave, off the road; more on the right, where the
// hand is, so that they stay within its reach as they close in.
const std::vector<float> kPikeX = {2.2f, -1.8f, 3.9f, -3.f};

// Deterministic scatter for the scenery.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float Next() {  // 0..1
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t state_;
};

double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
Json Vec(float x, float y, float z) { return Json::array({Round3(x), Round3(y), Round3(z)}); }
Json Vec(const Vector3& v) { return Vec(v.x, v.y, v.z); }

Json Material(const char* color, const char* shader = nullptr) {
    Json m = Json::object();
    if (shader) m["shader"] = shader;
    m["color"] = color;
    return m;
}

Json Shape(const std::string& name, const char* mesh, Json pos, Json scale, const char* color, Json rot = nullptr) {
    Json o = {{"name", name}, {"position", std::move(pos)}};
    if (!rot.is_null()) o["rotation"] = std::move(rot);
    o["scale"] = std::move(scale);
    o["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", Json::array({Material(color)})}}});
    return o;
}

Json Ground(Scatter& rnd, const Palette& pal) {
    const float length = kGroundTo - kGroundFrom;
    const float mid = (kGroundTo + kGroundFrom) * 0.5f;
    Json children = Json::array();
    children.push_back(Shape("Grass", "Cylinder", Vec(0, -0.15f, mid), Vec(kGroundHalfWidth * 2.2f, 0.3f, length * 1.08f),
                             pal.grass));
    children.push_back(Shape("Soil", "Cylinder", Vec(0, -0.6f, mid), Vec(kGroundHalfWidth * 2.25f, 0.6f, length * 1.1f),
                             pal.soil));
    children.push_back(Shape("Rock", "Cone", Vec(0, -7.5f, mid), Vec(kGroundHalfWidth * 2.1f, 13.f, length),
                             pal.rock, Vec(180, rnd.Range(0, 360), 0)));
    for (int i = 0; i < 3; ++i) {
        const float s = rnd.Range(3.5f, 6.f);
        children.push_back(Shape("Boulder", "Rock",
                                 Vec(rnd.Range(-8, 8), rnd.Range(-6, -3), mid + rnd.Range(-14, 14)),
                                 Vec(s, s * 0.8f, s), pal.rock, Vec(rnd.Range(0, 360), rnd.Range(0, 360), 0)));
    }
    // Trees along the rim, clear of the road and the line of fire.
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const float x = side * rnd.Range(9.f, 11.5f);
        const float z = kGroundFrom + 2.f + (kFortressZ - 3.f - kGroundFrom) * (static_cast<float>(i) + rnd.Next()) / 4.f;
        const float s = rnd.Range(0.9f, 1.4f);
        Json tree = {{"name", "Tree"}, {"position", Vec(x, 0, z)}, {"scale", Vec(s, s, s)}};
        tree["children"] = Json::array({Shape("Trunk", "Cylinder", Vec(0, 0.5f, 0), Vec(0.28f, 0.5f, 0.28f), "#7A4E2D"),
                                        Shape("Crown", "Cone", Vec(0, 1.9f, 0), Vec(1.5f, 2.2f, 1.5f), pal.crown)});
        children.push_back(std::move(tree));
    }
    return {{"name", "Ground"},
            {"layer", "Ground"},
            {"components", Json::array({{{"type", "BoxCollider"}, {"center", Vec(0, -0.5f, mid)},
                                         {"size", Vec(kGroundHalfWidth * 2.f, 1.f, length)}}})},
            {"children", std::move(children)}};
}

// The keep is smaller: it stands back so that its front lines up with the wall's.
float FortressZ(const IslandRow& row) {
    return std::string(row.fortress) == "FortressKeep" ? kFortressZ + 1.5f : kFortressZ;
}

// The castle around the breakable fortress: round towers with pointed roofs and flags
// on either side, on the "Building" layer, standing clear of the path and of the wall's
// fragments. In world space: it belongs to the level's buildings, not to the island.
Json Castle(int number, const IslandRow& row, const Vector3& origin, const Palette& pal, Scatter& rnd) {
    const bool keep = std::string(row.fortress) == "FortressKeep";
    const float fortressZ = FortressZ(row);
    const float halfWidth = keep ? 2.f : 7.f;
    const float towerHeight = keep ? 6.5f : 4.6f;
    Json towers = Json::array();
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side) * (halfWidth + (keep ? 3.f : 2.2f));
        const float h = towerHeight + rnd.Range(-0.4f, 0.6f);
        Json tower = {{"name", side < 0 ? "TowerL" : "TowerR"}, {"layer", "Building"},
                      {"position", Vec(origin + Vector3(x, 0, fortressZ + (keep ? 1.5f : 0.8f)))}};
        Json parts = Json::array();
        parts.push_back(Shape("Tower", "Cylinder", Vec(0, h * 0.5f, 0), Vec(2.4f, h * 0.5f, 2.4f), pal.stone));
        parts.push_back(Shape("Ring", "Cylinder", Vec(0, h + 0.1f, 0), Vec(2.8f, 0.18f, 2.8f), pal.stone));
        parts.push_back(Shape("Roof", "Cone", Vec(0, h + 1.35f, 0), Vec(3.f, 2.5f, 3.f), pal.roof));
        parts.push_back(Shape("Pole", "Cylinder", Vec(0, h + 3.1f, 0), Vec(0.07f, 0.6f, 0.07f), "#5A4632"));
        parts.push_back(Shape("Flag", "Cube", Vec(0.45f, h + 3.45f, 0), Vec(0.8f, 0.45f, 0.04f), pal.flag));
        parts.push_back(Shape("Door", "Cube", Vec(0, 0.7f, -1.16f), Vec(0.7f, 1.4f, 0.1f), "#4A3626"));
        for (auto& p : parts) p["layer"] = "Building";
        tower["children"] = std::move(parts);
        towers.push_back(std::move(tower));
    }
    return {{"name", "Castle_" + std::to_string(number)}, {"layer", "Building"}, {"children", std::move(towers)}};
}

Json Enemy(const char* templ, const std::string& name, Json pos, int wave, Json set) {
    Json o = {{"template", templ}, {"name", name}, {"position", std::move(pos)}, {"rotation", Vec(0, 180, 0)}};
    set[std::string(templ) == "ArcherEnemy" ? "ArcherManager" : "PikemanManager"] = {{"waveNumber", wave}};
    o["set"] = std::move(set);
    return o;
}

struct IslandPlace {
    Vector3 origin;  // world position of the island's root; islands are not turned
};

Json Island(int number, const IslandRow& row, const LevelRow& level, const IslandPlace& place, Scatter& rnd) {
    Json children = Json::array();
    children.push_back(Ground(rnd, level.colors));
    children.push_back({{"name", "Road"},
                        {"layer", "Ground"},
                        {"position", Vec(0, 0.01f, (kGroundFrom + kGroundTo) * 0.5f)},
                        {"scale", Vec(2.4f, 0.02f, kGroundTo - kGroundFrom - 2.f)},
                        {"components", Json::array({{{"type", "IslandRoad"}},
                                                    {{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"castShadows", false},
                                                     {"materials", Json::array({Material(level.colors.road, "Toon/Lit")})}}})}});
    const bool keep = std::string(row.fortress) == "FortressKeep";
    const float fortressZ = FortressZ(row);
    children.push_back({{"template", row.fortress}, {"name", "Fortress"}, {"position", Vec(0, 0, fortressZ)}});

    const std::vector<float> stops = StopsFor(row.waves);
    size_t wallSpot = 0, towerSpot = 0, keepSpot = 0;
    for (int w = 1; w <= row.waves; ++w) {
        const float stop = stops[static_cast<size_t>(w - 1)];
        for (int a = 0; a < row.archers; ++a) {
            Spot s{};
            if (keep)
                s = kKeepSpots[keepSpot++];
            else if (w == 1 || towerSpot >= kTowerSpots.size())
                s = kWallSpots[wallSpot++];
            else
                s = kTowerSpots[towerSpot++];
            children.push_back(Enemy("ArcherEnemy", "Archer_" + std::to_string(w) + "_" + std::to_string(a + 1),
                                     Vec(s.x, s.y + 0.02f, fortressZ + s.z), w, Json::object()));
        }
        for (int p = 0; p < row.pikemen; ++p) {
            const float x = kPikeX[static_cast<size_t>(p) % kPikeX.size()];
            // Each one a little further back than the one before, but clear of the fortress.
            const float z = std::fmin(stop + level.pikeReach + 1.2f * static_cast<float>(p), fortressZ - 1.5f - (keep ? 2.f : 0.f));
            Json set = {{"PikemanAttack", {{"moveSpeed", level.pikeSpeed}}}};
            children.push_back(Enemy("PikemanEnemy", "Pikeman_" + std::to_string(w) + "_" + std::to_string(p + 1),
                                     Vec(x, 0, z), w, std::move(set)));
        }
    }

    // Loose props between the last stop and the fortress, spawners beside the last stop.
    const float last = stops.back();
    const char* props[] = {"Barrel", "Rock", "Crate"};
    const float propX[] = {-1.6f, 1.7f, 0.2f};
    for (int i = 0; i < 3; ++i)
        children.push_back({{"template", props[i]},
                            {"name", std::string(props[i]) + "_" + std::to_string(i + 1)},
                            {"position", Vec(propX[i], 0.5f, last + 6.5f + 1.2f * static_cast<float>(i % 2))}});
    const char* spawned[] = {"Crate", "Barrel", "Rock"};
    const float spawnX[] = {-2.2f, 2.2f, 0.f};
    for (int i = 0; i < level.spawners; ++i) {
        Json sp = {{"template", "PropSpawner"},
                   {"name", "Spawner_" + std::to_string(i + 1)},
                   {"position", Vec(spawnX[i % 3], 0, last + 4.f + (i == 2 ? 1.5f : 0.f))}};
        sp["set"] = {{"PropSpawn", {{"propPrb", spawned[i % 3]}}}};
        children.push_back(std::move(sp));
    }

    return {{"name", "Island_" + std::to_string(number)},
            {"tag", "Island"},
            {"position", Vec(place.origin)},
            {"components", Json::array({{{"type", "IslandManager"}}})},
            {"children", std::move(children)}};
}

// A plank bridge over the gap from one island's far end to the next one's near end.
Json Bridge(int n, const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const float pitch = -std::asin(d.y / len) * 57.29578f;
    const Vector3 mid = (from + to) * 0.5f;
    Json o = {{"name", "Bridge_" + std::to_string(n)}, {"position", Vec(mid.x, mid.y - 0.12f, mid.z)},
              {"rotation", Vec(pitch, yaw, 0)}};
    o["children"] = Json::array({Shape("Deck", "Cube", Vec(0, 0, 0), Vec(2.6f, 0.2f, len), "#A0784A"),
                                 Shape("RailL", "Cube", Vec(-1.25f, 0.45f, 0), Vec(0.12f, 0.12f, len), "#6E4F2E"),
                                 Shape("RailR", "Cube", Vec(1.25f, 0.45f, 0), Vec(0.12f, 0.12f, len), "#6E4F2E")});
    return o;
}

Json Scenery(Scatter& rnd, float length, const Palette& pal) {
    Json clouds = Json::array();
    for (int i = 0; i < 8; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        Json c = {{"name", "Cloud"},
                  {"position", Vec(side * rnd.Range(22, 40), rnd.Range(10, 22), rnd.Range(0, length))}};
        Json puffs = Json::array();
        for (int p = 0; p < 3; ++p) {
            const float s = rnd.Range(3.f, 6.f);
            Json puff = Shape("Puff", "Sphere", Vec(rnd.Range(-4, 4), rnd.Range(-1, 1), rnd.Range(-1, 1)),
                              Vec(s * 1.4f, s * 0.8f, s), "#FFFFFF");
            puff["components"][0]["materials"][0]["floats"] = {{"_Intensity", 0.35}, {"_Brightness", Round3(pal.cloudLight)}};
            puffs.push_back(std::move(puff));
        }
        c["children"] = std::move(puffs);
        clouds.push_back(std::move(c));
    }
    Json rocks = Json::array();
    for (int i = 0; i < 14; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const float s = rnd.Range(0.5f, 1.6f);
        rocks.push_back(Shape("FloatingRock", "Rock",
                              Vec(side * rnd.Range(15, 30), rnd.Range(-6, 8), rnd.Range(-10, length)),
                              Vec(s, s, s), pal.rock, Vec(rnd.Range(0, 360), rnd.Range(0, 360), rnd.Range(0, 360))));
    }
    return {{"name", "Scenery"},
            {"children", Json::array({{{"name", "Clouds"}, {"children", std::move(clouds)}},
                                      {{"name", "FloatingRocks"}, {"children", std::move(rocks)}}})}};
}

Json Level(int number, const LevelRow& row) {
    Scatter rnd(static_cast<uint32_t>(number));

    // Islands one after another along +z, stepping sideways and up and down a little.
    std::vector<IslandPlace> places;
    for (size_t i = 0; i < row.islands.size(); ++i) {
        const float x = i == 0 ? 0.f : rnd.Range(-3.f, 3.f);
        const float y = i == 0 ? 0.f : rnd.Range(-0.8f, 1.f);
        places.push_back({Vector3(x, y, kIslandSpacing * static_cast<float>(i))});
    }

    // The path: straight along each island (so that the character faces +z at every
    // stop, as the camera's framings do), bending over the gaps.
    std::vector<Vector3> points;
    std::vector<Vector3> stopPoints;
    for (size_t i = 0; i < places.size(); ++i) {
        const Vector3& o = places[i].origin;
        const float from = i == 0 ? StopsFor(row.islands[0].waves).front() - kStartLead : kGroundFrom;
        for (float z = from; z <= kGroundTo + 0.01f; z += 4.f) points.push_back(o + Vector3(0, 0, z));
        for (float s : StopsFor(row.islands[i].waves)) stopPoints.push_back(o + Vector3(0, 0, s));
    }
    engine::Spline spline;
    spline.SetPoints(points);

    Json triggers = Json::array();
    int wave = 0;
    for (size_t i = 0, k = 0; i < row.islands.size(); ++i)
        for (int w = 1; w <= row.islands[i].waves; ++w, ++k) {
            ++wave;
            triggers.push_back({{"position", std::round(spline.Project(stopPoints[k]) * 1e6) / 1e6},
                                {"name", "Island " + std::to_string(i + 1) + " wave " + std::to_string(w)},
                                {"onCross", Json::array({{{"target", "Player"},
                                                          {"component", "PlayerManager"},
                                                          {"method", "PathReached"}}})}});
        }
    Json pathPoints = Json::array();
    for (const Vector3& p : points) pathPoints.push_back(Vec(p));

    Json objects = Json::array();
    objects.push_back({{"name", "Sun"},
                       {"rotation", Vec(42, -35, 0)},
                       {"components", Json::array({{{"type", "Light"}, {"color", "#FFF6E5"}, {"intensity", 1.0},
                                                   {"ambient", "#9DA6C2"}}})}});
    objects.push_back({{"name", "Path"},
                       {"components", Json::array({{{"type", "SplineComputer"},
                                                    {"points", std::move(pathPoints)},
                                                    {"triggerGroups", Json::array({{{"name", "Stops"},
                                                                                    {"triggers", std::move(triggers)}}})}},
                                                   {{"type", "PathManager"}}})}});
    const Vector3 start = points.front();
    objects.push_back({{"template", "CameraRig"},
                       {"name", "CameraRig"},
                       {"position", Vec(start)},
                       {"set", {{"Camera:Camera", {{"skyTop", row.colors.skyTop}, {"skyBottom", row.colors.skyBottom}}}}}});
    objects.push_back({{"template", "Player"},
                       {"name", "Player"},
                       {"position", Vec(start)},
                       // The hand tilts far enough to reach archers on the keep's roof.
                       {"set", {{"SplineFollower", {{"spline", "Path"}, {"startPosition", 0.0}}},
                                {"Hand:DirectHand", {{"angleByY", 32}}}}}});

    // The level's own pieces sit in the groups that the designers' layout tool sorts into:
    // the islands, whole, are the level's ground (their fortresses, enemies and props go
    // with them), the bridges too; the other groups wait for hand-placed pieces.
    Json islands = Json::array();
    for (size_t i = 0; i < row.islands.size(); ++i)
        islands.push_back(Island(static_cast<int>(i) + 1, row.islands[i], row, places[i], rnd));
    Json ground = Json::array();
    ground.push_back({{"name", "Islands"},
                      {"components", Json::array({{{"type", "IslandsGroups"}}})},
                      {"children", std::move(islands)}});
    Json bridges = Json::array();
    for (size_t i = 0; i + 1 < places.size(); ++i)
        bridges.push_back(Bridge(static_cast<int>(i) + 1, places[i].origin + Vector3(0, 0, kGroundTo - 1.f),
                                 places[i + 1].origin + Vector3(0, 0, kGroundFrom + 1.f)));
    if (!bridges.empty()) ground.push_back({{"name", "Bridges"}, {"children", std::move(bridges)}});
    Json castles = Json::array();
    for (size_t i = 0; i < row.islands.size(); ++i)
        castles.push_back(Castle(static_cast<int>(i) + 1, row.islands[i], places[i].origin, row.colors, rnd));
    Json groups = Json::array({{{"name", "Ground"}, {"children", std::move(ground)}},
                               {{"name", "Obstacles"}, {"children", Json::array()}},
                               {{"name", "Buildings"}, {"children", std::move(castles)}}});
    for (const char* g : {"Humans", "Zombies", "Archers"}) groups.push_back({{"name", g}, {"children", Json::array()}});
    objects.push_back({{"name", "Level"}, {"children", std::move(groups)}});
    objects.push_back(Scenery(rnd, kIslandSpacing * static_cast<float>(places.size()), row.colors));
    objects.push_back({{"template", "Hud"}, {"name", "Hud"}});
    objects.push_back({{"template", "Feedback"}, {"name", "Feedback"}});

    std::string comment = "Level " + std::to_string(number) + ", written by tools/make_levels: " +
                          std::to_string(row.islands.size()) + " islands, " + std::to_string(wave) +
                          " waves; pikemen run at " + std::to_string(row.pikeSpeed).substr(0, 3) + ".";
    return {{"comment", comment}, {"objects", std::move(objects)}};
}

// Pretty enough to read and diff: anything that fits on a line stays on one.
void Write(std::ostream& out, const Json& j, int depth) {
    const std::string flat = j.dump();
    if (flat.size() + static_cast<size_t>(depth) * 2 <= 110 || (!j.is_object() && !j.is_array())) {
        out << flat;
        return;
    }
    const std::string pad(static_cast<size_t>(depth + 1) * 2, ' ');
    const bool object = j.is_object();
    out << (object ? "{\n" : "[\n");
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out << pad;
        if (object) out << Json(it.key()).dump() << ": ";
        Write(out, *it, depth + 1);
        out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << (object ? "}" : "]");
}

} // namespace

// Every archer needs a spot of its own on its island's fortress.
bool CheckTable() {
    bool ok = true;
    for (size_t l = 0; l < kLevels.size(); ++l)
        for (size_t i = 0; i < kLevels[l].islands.size(); ++i) {
            const IslandRow& row = kLevels[l].islands[i];
            const bool keep = std::string(row.fortress) == "FortressKeep";
            const size_t spots = keep ? kKeepSpots.size() : kWallSpots.size() + kTowerSpots.size();
            // A fortress's first wave stands on the wall alone.
            const bool wall = keep || static_cast<size_t>(row.archers) <= kWallSpots.size();
            if (static_cast<size_t>(row.archers * row.waves) > spots || !wall || row.waves < 1 || row.waves > 3) {
                std::fprintf(stderr, "make_levels: level %zu island %zu: %d waves of %d archers do not fit its %s\n", l + 1,
                             i + 1, row.waves, row.archers, row.fortress);
                ok = false;
            }
        }
    return ok;
}

int main(int argc, char** argv) {
    if (!CheckTable()) return 1;
    const std::filesystem::path assets = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(SKYBEAM_ASSETS_DIR);
    const std::filesystem::path folder = assets / "scenes";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (size_t i = 0; i < kLevels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::filesystem::path file = folder / ("Level_" + std::to_string(number) + ".json");
        std::ofstream out(file);
        Write(out, Level(number, kLevels[i]), 0);
        out << "\n";
        if (!out) {
            std::fprintf(stderr, "make_levels: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s\n", file.string().c_str());
    }
    // The level loop replays a stretch of these scenes: its end must be the last one.
    const std::filesystem::path start = folder / "StartScene.json";
    std::ifstream in(start);
    const Json scene = Json::parse(in, nullptr, false);
    bool inStep = false;
    if (!scene.is_discarded())
        for (const Json& o : scene.value("objects", Json::array()))
            for (const Json& c : o.value("components", Json::array()))
                if (c.value("type", "") == "LevelManager")
                    inStep = c.contains("cycle") && c["cycle"].value("end", 0) == static_cast<int>(kLevels.size());
    if (!inStep)
        std::fprintf(stderr, "make_levels: %s: LevelManager.cycle should end at %zu, the last level\n",
                     start.string().c_str(), kLevels.size());
    return 0;
}
