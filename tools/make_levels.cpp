// Writes the level scenes Level_1 ... Level_N from the designers' recipes in
// assets/levels: level_01.json, level_02.json, ... (one level each, numbered without a
// gap), with the kinds they name in palettes.json, fortresses.json and islands.json
// (docs/level-recipes.md describes them all). Each level is a chain of islands along one
// path, with one fight stop per wave, enemies on the ground and on the fortress, props and
// prop spawners where the recipe puts them, the player, the camera rig and some scenery.
// A recipe is checked as it is read: every fault names its file and the place in it,
// and no scene is written while any recipe has one. The shipped levels are this tool's
// output and the recipes are their source: a run rewrites every Level_N.json it writes,
// hand edits included (docs/level-making.md).
//
// Usage: make_levels [--assets DIR] [--out DIR]
//   --assets  where the recipes (DIR/levels) and the start scene are read (default: the build's)
//   --out     where the scenes go (OUT/scenes; default: the assets folder itself)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/spline/Spline.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using engine::Vector3;

// ---------------------------------------------------------------------------------
// Reading the recipes: every fault is kept with its file and place, not just the first.

class Reader {
public:
    explicit Reader(std::vector<std::string>& faults) : faults_(faults), start_(faults.size()) {}

    void Fault(const std::string& at, const std::string& what) { faults_.push_back(file_ + ": " + at + ": " + what); }
    void SetFile(std::string file) { file_ = std::move(file); }
    // No fault since this reader was made.
    bool Clean() const { return faults_.size() == start_; }

    // `j` is an object with no key but `keys` (and "comment", which every object may carry).
    bool Object(const Json& j, const std::string& at, std::initializer_list<const char*> keys) {
        if (!j.is_object()) {
            Fault(at, "expected an object");
            return false;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = it.key() == "comment";
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) Fault(Join(at, it.key()), "unknown key");
        }
        return true;
    }
    // `j[key]` is an object of named entries.
    bool Map(const Json& j, const char* key) {
        if (j.contains(key) && j[key].is_object()) return true;
        Fault(key, "expected an object of named entries");
        return false;
    }
    float Number(const Json& j, const std::string& at, const char* key, float lo, float hi, std::optional<float> fallback) {
        return Bounded(j, at, key, lo, hi, fallback);
    }
    int Whole(const Json& j, const std::string& at, const char* key, int lo, int hi, std::optional<int> fallback) {
        return Bounded(j, at, key, lo, hi, fallback);
    }
    std::string String(const Json& j, const std::string& at, const char* key, std::optional<std::string> fallback) {
        const std::string where = Join(at, key);
        if (!j.contains(key)) {
            if (!fallback) Fault(where, "missing");
            return fallback.value_or("");
        }
        if (!j[key].is_string()) {
            Fault(where, "expected a text");
            return fallback.value_or("");
        }
        return j[key].get<std::string>();
    }
    // A colour as "#RRGGBB".
    std::string Colour(const Json& j, const std::string& at, const char* key) {
        std::string c = String(j, at, key, std::nullopt);
        bool ok = c.size() == 7 && c[0] == '#';
        for (size_t i = 1; ok && i < c.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(c[i])) != 0;
        if (!ok && !c.empty()) Fault(Join(at, key), "expected a colour \"#RRGGBB\"");
        return ok ? c : "#FF00FF";
    }
    const Json* List(const Json& j, const std::string& at, const char* key, bool required) {
        if (!j.contains(key)) {
            if (required) Fault(Join(at, key), "missing");
            return nullptr;
        }
        if (!j[key].is_array()) {
            Fault(Join(at, key), "expected a list");
            return nullptr;
        }
        return &j[key];
    }

    static std::string Join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }
    static std::string Index(const std::string& at, size_t i) { return at + "[" + std::to_string(i) + "]"; }
    template <class T>
    static std::string Text(T v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

private:
    // A number within lo .. hi (a whole one for an integer T); `fallback` when it is
    // missing, or none when it must be there.
    template <class T>
    T Bounded(const Json& j, const std::string& at, const char* key, T lo, T hi, std::optional<T> fallback) {
        const std::string where = Join(at, key);
        if (!j.contains(key)) {
            if (!fallback) Fault(where, "missing");
            return fallback.value_or(lo);
        }
        const Json& v = j[key];
        if (std::is_integral_v<T> ? !v.is_number_integer() : !v.is_number()) {
            Fault(where, std::is_integral_v<T> ? "expected a whole number" : "expected a number");
            return fallback.value_or(lo);
        }
        const T n = v.get<T>();
        if (!(n >= lo && n <= hi)) {
            Fault(where, Text(n) + " is outside " + Text(lo) + " .. " + Text(hi));
            return fallback.value_or(lo);
        }
        return n;
    }

    std::vector<std::string>& faults_;
    std::string file_;
    size_t start_;
};

std::optional<Json> ReadJson(const fs::path& file, std::vector<std::string>& faults) {
    std::ifstream in(file);
    if (!in) {
        faults.push_back(file.string() + ": cannot be read");
        return std::nullopt;
    }
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        faults.push_back(file.string() + ": " + e.what());
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------
// The kinds a recipe names

// The colours of one level, so that each level reads apart from the others at a glance.
struct Palette {
    std::string skyTop, skyBottom, grass, soil, rock, crown, roof, flag, stone, road;
    float cloudLight = 1.f;  // cloud brightness
    std::string treeMesh;    // "Cone" (firs) or "Sphere" (round crowns)
};

struct Spot {
    float x, y, z;
};

// A fortress template and what the levels need to know of its shape.
struct FortressKind {
    float setBack = 0.f;    // its root stands this far behind the island's fortress line
    float front = -1.f;     // z of its front face, from its root
    float pikeClear = 0.f;  // extra room the pikemen keep in front of it
    std::vector<std::vector<Spot>> tiers;  // where archers stand, lowest tier first
    bool towers = false;    // round towers with pointed roofs stand either side
    float towerHalfWidth = 0.f, towerHeight = 0.f, towerOut = 0.f, towerBack = 0.f;
    bool bridge = false;    // it stands on a bridge over a cleft across its island
    size_t Spots() const {
        size_t n = 0;
        for (const auto& t : tiers) n += t.size();
        return n;
    }
};

// The look of an island's ground.
struct Shape {
    std::string mesh;        // "Cylinder" (round) or "Cube" (square)
    float halfWidth = 13.f;  // of its walkable ground
    float depth = 13.f;      // height of the rock below it
    int trees = 4, boulders = 3;
};

struct Kinds {
    std::map<std::string, Palette> palettes;
    std::map<std::string, FortressKind> fortresses;
    std::map<std::string, Shape> shapes;
};

// ---------------------------------------------------------------------------------
// A level's recipe

struct Wave {
    int archers = 0, pikemen = 0;
    std::optional<float> speed;  // the pikemen's, if not the level's
};

struct Placed {
    std::string prop;  // template
    float x, z;        // in the island's frame
};

struct IslandRecipe {
    std::string fortress, shape;
    float rise = 0.f, shift = 0.f, gap = 2.f;
    std::vector<Wave> waves;
    std::vector<Placed> props, spawners;
};

struct LevelRecipe {
    std::string file, name, palette;
    float pikeSpeed = 1.f;  // world units per second
    float pikeReach = 10.f; // how far ahead of its stop a pikeman waits
    std::optional<std::pair<float, float>> shootDelay;  // the archers' wait between shots
    std::vector<IslandRecipe> islands;
};

// ---------------------------------------------------------------------------------
// Layout, in an island's own frame: the character runs along +z on x = 0, the fortress's
// front stands near z = kFortressZ, the ground spans z kGroundFrom..kGroundTo.

constexpr float kFortressZ = 14.f;
constexpr float kGroundFrom = -9.f;
constexpr float kGroundTo = 21.f;
constexpr float kIslandLength = kGroundTo - kGroundFrom;
// The character starts this far before the first stop: the first fight comes at once.
constexpr float kStartLead = 3.f;
// Loose things keep this far from the road's middle, from one another and from the
// pikemen's starting places.
constexpr float kRoadClear = 1.7f;
constexpr float kApart = 1.5f;
constexpr int kMaxWaves = 3;
// A prop is of use where the hand can reach it from a stop: ahead of it by this much at
// least, and within this angle of straight ahead of the hand (which turns 35 degrees).
constexpr float kReachAhead = 3.f;
constexpr float kReachAngle = 30.f;
constexpr engine::Vector3 kHand = {0.6f, 1.3f, 0.9f};  // the hand, from the character
constexpr int kMaxPikemen = 4;
const char* const kProps[] = {"Barrel", "Crate", "Rock"};

// Fight stops along the island by the number of waves.
std::vector<float> StopsFor(size_t waves) {
    switch (waves) {
    case 1: return {0.f};
    case 2: return {-3.f, 1.f};
    default: return {-6.f, -2.5f, 1.f};
    }
}

// Sideways places of the pikemen of one wave, off the road; more on the right, where the
// hand is, so that they stay within its reach as they close in.
const std::vector<float> kPikeX = {2.2f, -1.8f, 3.9f, -3.f};

float FortressZ(const FortressKind& k) { return kFortressZ + k.setBack; }

// Where pikeman `p` of a wave stopping at `stop` waits: each one a little further back
// than the one before, but clear of the fortress.
Vector3 PikemanPlace(const LevelRecipe& level, const FortressKind& k, float stop, int p) {
    const float x = kPikeX[static_cast<size_t>(p) % kPikeX.size()];
    const float z = std::fmin(stop + level.pikeReach + 1.2f * static_cast<float>(p), FortressZ(k) - 1.5f - k.pikeClear);
    return Vector3(x, 0.f, z);
}

// ---------------------------------------------------------------------------------
// Reading the kinds and the recipes

// Every named entry of the object `key` in the kinds file `file`: `read(reader, name,
// entry, place)`.
template <class Read>
void ForEachKind(const fs::path& file, const char* key, std::vector<std::string>& faults, Read read) {
    Reader r(faults);
    auto j = ReadJson(file, faults);
    if (!j) return;
    r.SetFile(file.string());
    if (!r.Object(*j, "", {key}) || !r.Map(*j, key)) return;
    for (auto it = (*j)[key].begin(); it != (*j)[key].end(); ++it) read(r, it.key(), *it, std::string(key) + "." + it.key());
}

void ReadKinds(const fs::path& folder, Kinds& kinds, std::vector<std::string>& faults) {
    ForEachKind(folder / "palettes.json", "palettes", faults,
                [&](Reader& r, const std::string& name, const Json& p, const std::string& at) {
                    if (!r.Object(p, at, {"skyTop", "skyBottom", "grass", "soil", "rock", "crown", "roof", "flag", "stone",
                                          "road", "cloudLight", "treeMesh"}))
                        return;
                    Palette pal;
                    pal.skyTop = r.Colour(p, at, "skyTop");
                    pal.skyBottom = r.Colour(p, at, "skyBottom");
                    pal.grass = r.Colour(p, at, "grass");
                    pal.soil = r.Colour(p, at, "soil");
                    pal.rock = r.Colour(p, at, "rock");
                    pal.crown = r.Colour(p, at, "crown");
                    pal.roof = r.Colour(p, at, "roof");
                    pal.flag = r.Colour(p, at, "flag");
                    pal.stone = r.Colour(p, at, "stone");
                    pal.road = r.Colour(p, at, "road");
                    pal.cloudLight = r.Number(p, at, "cloudLight", 0.3f, 2.f, 1.f);
                    pal.treeMesh = r.String(p, at, "treeMesh", "Cone");
                    if (pal.treeMesh != "Cone" && pal.treeMesh != "Sphere") r.Fault(at + ".treeMesh", "expected \"Cone\" or \"Sphere\"");
                    kinds.palettes[name] = pal;
                });
    ForEachKind(folder / "fortresses.json", "fortresses", faults,
                [&](Reader& r, const std::string& name, const Json& f, const std::string& at) {
                    if (!r.Object(f, at, {"setBack", "front", "pikeClear", "tiers", "towers", "bridge"})) return;
                    FortressKind k;
                    k.setBack = r.Number(f, at, "setBack", -3.f, 4.f, 0.f);
                    k.front = r.Number(f, at, "front", -4.f, 0.f, std::nullopt);
                    k.pikeClear = r.Number(f, at, "pikeClear", 0.f, 4.f, 0.f);
                    if (const Json* tiers = r.List(f, at, "tiers", true))
                        for (size_t t = 0; t < tiers->size(); ++t) {
                            const std::string tat = Reader::Index(at + ".tiers", t);
                            if (!(*tiers)[t].is_array()) {
                                r.Fault(tat, "expected a list of spots");
                                continue;
                            }
                            std::vector<Spot> spots;
                            for (size_t s = 0; s < (*tiers)[t].size(); ++s) {
                                const Json& v = (*tiers)[t][s];
                                if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                                    r.Fault(Reader::Index(tat, s), "expected a spot [x, y, z]");
                                else
                                    spots.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
                            }
                            k.tiers.push_back(std::move(spots));
                        }
                    if (f.contains("towers")) {
                        const Json& t = f["towers"];
                        const std::string tat = at + ".towers";
                        if (r.Object(t, tat, {"halfWidth", "height", "out", "back"})) {
                            k.towers = true;
                            k.towerHalfWidth = r.Number(t, tat, "halfWidth", 0.f, 12.f, std::nullopt);
                            k.towerHeight = r.Number(t, tat, "height", 1.f, 12.f, std::nullopt);
                            k.towerOut = r.Number(t, tat, "out", 0.f, 6.f, std::nullopt);
                            k.towerBack = r.Number(t, tat, "back", -4.f, 6.f, std::nullopt);
                        }
                    }
                    if (f.contains("bridge")) {
                        if (!f["bridge"].is_boolean())
                            r.Fault(at + ".bridge", "expected true or false");
                        else
                            k.bridge = f["bridge"].get<bool>();
                    }
                    if (!fs::exists(folder.parent_path() / "templates" / (name + ".json")))
                        r.Fault(at, "no template " + name + " in the assets' templates");
                    kinds.fortresses[name] = std::move(k);
                });
    ForEachKind(folder / "islands.json", "shapes", faults,
                [&](Reader& r, const std::string& name, const Json& s, const std::string& at) {
                    if (!r.Object(s, at, {"mesh", "halfWidth", "depth", "trees", "boulders"})) return;
                    Shape shape;
                    shape.mesh = r.String(s, at, "mesh", std::nullopt);
                    if (shape.mesh != "Cylinder" && shape.mesh != "Cube") r.Fault(at + ".mesh", "expected \"Cylinder\" or \"Cube\"");
                    // The pikemen's places and the castle's towers need room either side.
                    shape.halfWidth = r.Number(s, at, "halfWidth", 9.f, 18.f, std::nullopt);
                    shape.depth = r.Number(s, at, "depth", 2.f, 40.f, std::nullopt);
                    shape.trees = r.Whole(s, at, "trees", 0, 12, 4);
                    shape.boulders = r.Whole(s, at, "boulders", 0, 8, 3);
                    kinds.shapes[name] = shape;
                });
}

// Whether the hand reaches a thing at (x, z) from the stop at `stop`.
bool InReach(float x, float z, float stop) {
    const float ahead = z - stop - kHand.z;
    return z - stop >= kReachAhead && std::fabs(x - kHand.x) <= std::tan(kReachAngle * 3.14159265f / 180.f) * ahead;
}

// A loose thing on an island: off the road, on the ground, clear of the fortress's front
// and of every other loose thing and pikeman place already taken, and within the hand's
// reach from one of the island's stops.
void CheckPlace(Reader& r, const std::string& at, const Placed& p, const Shape& shape, const FortressKind& k,
                const std::vector<float>& stops, std::vector<std::pair<float, float>>& taken) {
    bool reached = false;
    for (float s : stops) reached = reached || InReach(p.x, p.z, s);
    if (!reached) r.Fault(at, "out of the hand's reach from every stop of the island");
    if (std::fabs(p.x) < kRoadClear) r.Fault(at, "stands on the road (|x| under " + Reader::Text(kRoadClear) + ")");
    if (std::fabs(p.x) > shape.halfWidth - 2.f) r.Fault(at, "stands off the island's ground");
    const float front = FortressZ(k) + k.front;
    if (p.z < kGroundFrom + 1.f || p.z > front - 0.8f)
        r.Fault(at, "z " + Reader::Text(p.z) + " is outside " + Reader::Text(kGroundFrom + 1.f) + " .. " +
                        Reader::Text(front - 0.8f) + " (the ground before the fortress)");
    for (const auto& [x, z] : taken)
        if (std::hypot(p.x - x, p.z - z) < kApart)
            r.Fault(at, "stands within " + Reader::Text(kApart) + " of another prop, spawner or pikeman");
    taken.push_back({p.x, p.z});
}

std::vector<Placed> ReadPlaced(Reader& r, const Json& j, const std::string& at, const char* key) {
    std::vector<Placed> out;
    const Json* list = r.List(j, at, key, false);
    if (!list) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string pat = Reader::Index(Reader::Join(at, key), i);
        const Json& p = (*list)[i];
        if (!r.Object(p, pat, {"prop", "at"})) continue;
        Placed placed{r.String(p, pat, "prop", std::nullopt), 0.f, 0.f};
        bool known = false;
        for (const char* k : kProps) known = known || placed.prop == k;
        if (!known && !placed.prop.empty()) r.Fault(pat + ".prop", "\"" + placed.prop + "\" is not Barrel, Crate or Rock");
        if (!p.contains("at") || !p["at"].is_array() || p["at"].size() != 2 || !p["at"][0].is_number() ||
            !p["at"][1].is_number()) {
            r.Fault(pat + ".at", "expected a place [x, z] on the island");
            continue;
        }
        placed.x = p["at"][0].get<float>();
        placed.z = p["at"][1].get<float>();
        out.push_back(placed);
    }
    return out;
}

std::optional<LevelRecipe> ReadLevel(const fs::path& file, const Kinds& kinds, std::vector<std::string>& faults) {
    auto j = ReadJson(file, faults);
    if (!j) return std::nullopt;
    Reader r(faults);
    r.SetFile(file.string());
    LevelRecipe level;
    level.file = file.filename().string();
    if (!r.Object(*j, "", {"name", "palette", "pikemen", "archers", "islands"})) return std::nullopt;
    level.name = r.String(*j, "", "name", std::nullopt);
    level.palette = r.String(*j, "", "palette", std::nullopt);
    if (!level.palette.empty() && !kinds.palettes.count(level.palette))
        r.Fault("palette", "no palette \"" + level.palette + "\" in palettes.json");
    if (j->contains("pikemen") && r.Object((*j)["pikemen"], "pikemen", {"speed", "reach"})) {
        level.pikeSpeed = r.Number((*j)["pikemen"], "pikemen", "speed", 0.3f, 6.f, std::nullopt);
        level.pikeReach = r.Number((*j)["pikemen"], "pikemen", "reach", 4.f, 14.f, std::nullopt);
    } else if (!j->contains("pikemen"))
        r.Fault("pikemen", "missing");
    if (j->contains("archers") && r.Object((*j)["archers"], "archers", {"shootDelay"})) {
        const Json& a = (*j)["archers"];
        if (a.contains("shootDelay") && r.Object(a["shootDelay"], "archers.shootDelay", {"start", "end"})) {
            const float s = r.Number(a["shootDelay"], "archers.shootDelay", "start", 0.2f, 10.f, std::nullopt);
            const float e = r.Number(a["shootDelay"], "archers.shootDelay", "end", s, 12.f, std::nullopt);
            level.shootDelay = std::make_pair(s, e);
        }
    }
    const Json* islands = r.List(*j, "", "islands", true);
    if (islands && (islands->empty() || islands->size() > 8)) r.Fault("islands", "a level has 1 to 8 islands");
    for (size_t i = 0; islands && i < islands->size(); ++i) {
        const std::string at = Reader::Index("islands", i);
        const Json& is = (*islands)[i];
        if (!r.Object(is, at, {"fortress", "shape", "rise", "shift", "gap", "waves", "props", "spawners"})) continue;
        IslandRecipe island;
        island.fortress = r.String(is, at, "fortress", std::nullopt);
        island.shape = r.String(is, at, "shape", "round");
        // The character runs up and down the bridges between islands: keep them walkable.
        island.rise = r.Number(is, at, "rise", -2.5f, 2.5f, 0.f);
        island.shift = r.Number(is, at, "shift", -4.f, 4.f, 0.f);
        island.gap = r.Number(is, at, "gap", 1.f, 6.f, 2.f);
        const auto kind = kinds.fortresses.find(island.fortress);
        if (!island.fortress.empty() && kind == kinds.fortresses.end())
            r.Fault(at + ".fortress", "no fortress \"" + island.fortress + "\" in fortresses.json");
        const auto shape = kinds.shapes.find(island.shape);
        if (shape == kinds.shapes.end()) r.Fault(at + ".shape", "no shape \"" + island.shape + "\" in islands.json");
        const Json* waves = r.List(is, at, "waves", true);
        if (waves && (waves->empty() || waves->size() > static_cast<size_t>(kMaxWaves)))
            r.Fault(at + ".waves", "an island has 1 to " + std::to_string(kMaxWaves) + " waves");
        for (size_t w = 0; waves && w < waves->size() && w < static_cast<size_t>(kMaxWaves); ++w) {
            const std::string wat = Reader::Index(at + ".waves", w);
            const Json& wj = (*waves)[w];
            if (!r.Object(wj, wat, {"archers", "pikemen", "speed"})) continue;
            Wave wave;
            wave.archers = r.Whole(wj, wat, "archers", 0, 6, 0);
            wave.pikemen = r.Whole(wj, wat, "pikemen", 0, kMaxPikemen, 0);
            if (wj.contains("speed")) wave.speed = r.Number(wj, wat, "speed", 0.3f, 6.f, std::nullopt);
            if (wave.archers + wave.pikemen == 0) r.Fault(wat, "a wave needs an enemy");
            island.waves.push_back(wave);
        }
        island.props = ReadPlaced(r, is, at, "props");
        island.spawners = ReadPlaced(r, is, at, "spawners");
        if (kind != kinds.fortresses.end() && shape != kinds.shapes.end()) {
            int archers = 0;
            for (const Wave& w : island.waves) archers += w.archers;
            if (static_cast<size_t>(archers) > kind->second.Spots())
                r.Fault(at + ".waves", std::to_string(archers) + " archers do not fit the " +
                                           std::to_string(kind->second.Spots()) + " spots of " + island.fortress);
            std::vector<std::pair<float, float>> taken;
            const std::vector<float> stops = StopsFor(island.waves.size());
            for (size_t w = 0; w < island.waves.size(); ++w)
                for (int p = 0; p < island.waves[w].pikemen; ++p) {
                    const Vector3 v = PikemanPlace(level, kind->second, stops[w], p);
                    taken.push_back({v.x, v.z});
                }
            for (size_t p = 0; p < island.props.size(); ++p)
                CheckPlace(r, Reader::Index(at + ".props", p), island.props[p], shape->second, kind->second, stops, taken);
            bool supply = false;
            for (size_t p = 0; p < island.spawners.size(); ++p) {
                CheckPlace(r, Reader::Index(at + ".spawners", p), island.spawners[p], shape->second, kind->second, stops, taken);
                supply = supply || InReach(island.spawners[p].x, island.spawners[p].z, stops.back());
            }
            // The fortress needs things to throw at it after its last wave is down.
            if (!supply) r.Fault(at + ".spawners", "none within the hand's reach from the island's last stop");
        }
        level.islands.push_back(std::move(island));
    }
    // Nobody at the screen must still lose: the first fight brings a pikeman.
    if (!level.islands.empty() && !level.islands[0].waves.empty() && level.islands[0].waves[0].pikemen == 0)
        r.Fault("islands[0].waves[0]", "the level's first wave needs a pikeman (the idle player is to lose)");
    if (!r.Clean()) return std::nullopt;
    return level;
}

// ---------------------------------------------------------------------------------
// Writing a level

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

Json Material(const std::string& color, const char* shader = nullptr) {
    Json m = Json::object();
    if (shader) m["shader"] = shader;
    m["color"] = color;
    return m;
}

Json Mesh(const std::string& name, const std::string& mesh, Json pos, Json scale, const std::string& color,
          Json rot = nullptr) {
    Json o = {{"name", name}, {"position", std::move(pos)}};
    if (!rot.is_null()) o["rotation"] = std::move(rot);
    o["scale"] = std::move(scale);
    o["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", Json::array({Material(color)})}}});
    return o;
}

// One piece of ground from z `from` to `to`: grass, soil and the rock below it.
void GroundPiece(Json& children, const Shape& shape, const Palette& pal, float from, float to, Scatter& rnd) {
    const float length = to - from;
    const float mid = (to + from) * 0.5f;
    const float w = shape.halfWidth;
    const bool square = shape.mesh == "Cube";
    // A round island's grass reaches a little past its walkable box; a square one's edge is its cliff.
    const float grow = square ? 1.f : 1.08f;
    children.push_back(Mesh("Grass", shape.mesh, Vec(0, -0.15f, mid), Vec(w * (square ? 2.f : 2.2f), 0.3f, length * grow),
                            pal.grass));
    children.push_back(Mesh("Soil", shape.mesh, Vec(0, -0.6f, mid), Vec(w * (square ? 2.02f : 2.25f), 0.6f,
                                                                         length * (square ? 1.01f : 1.1f)),
                            pal.soil));
    if (square)
        children.push_back(Mesh("Cliff", "Cube", Vec(0, -0.9f - shape.depth * 0.2f, mid),
                                Vec(w * 1.9f, shape.depth * 0.4f, length * 0.95f), pal.rock));
    children.push_back(Mesh("Rock", "Cone", Vec(0, -0.9f - shape.depth * (square ? 0.4f : 0.f) - shape.depth * 0.5f, mid),
                            Vec(w * (square ? 1.9f : 2.1f), shape.depth, length), pal.rock,
                            Vec(180, rnd.Range(0, 360), 0)));
}

Json Ground(Scatter& rnd, const Shape& shape, const FortressKind& fortress, const Palette& pal) {
    Json children = Json::array();
    Json colliders = Json::array();
    auto box = [&](float x0, float x1, float z0, float z1) {
        colliders.push_back({{"type", "BoxCollider"}, {"center", Vec((x0 + x1) * 0.5f, -0.5f, (z0 + z1) * 0.5f)},
                             {"size", Vec(x1 - x0, 1.f, z1 - z0)}});
    };
    const float w = shape.halfWidth;
    if (fortress.bridge) {
        // Two grounds with a cleft between them, under the fortress's bridge.
        const float z0 = FortressZ(fortress) - 1.5f, z1 = FortressZ(fortress) + 1.5f;
        GroundPiece(children, shape, pal, kGroundFrom, z0, rnd);
        GroundPiece(children, shape, pal, z1, kGroundTo, rnd);
        box(-w, w, kGroundFrom, z0);
        box(-w, w, z1, kGroundTo);
    } else {
        GroundPiece(children, shape, pal, kGroundFrom, kGroundTo, rnd);
        box(-w, w, kGroundFrom, kGroundTo);
    }
    const float mid = (kGroundTo + kGroundFrom) * 0.5f;
    for (int i = 0; i < shape.boulders; ++i) {
        const float s = rnd.Range(3.5f, 6.f);
        children.push_back(Mesh("Boulder", "Rock", Vec(rnd.Range(-8, 8), rnd.Range(-6, -3), mid + rnd.Range(-14, 14)),
                                Vec(s, s * 0.8f, s), pal.rock, Vec(rnd.Range(0, 360), rnd.Range(0, 360), 0)));
    }
    // Trees along the rim, clear of the road and the line of fire.
    for (int i = 0; i < shape.trees; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        const float x = side * rnd.Range(w - 4.f, w - 1.5f);
        const float z = kGroundFrom + 2.f +
                        (kFortressZ - 3.f - kGroundFrom) * (static_cast<float>(i) + rnd.Next()) / static_cast<float>(shape.trees);
        const float s = rnd.Range(0.9f, 1.4f);
        const bool fir = pal.treeMesh == "Cone";
        Json tree = {{"name", "Tree"}, {"position", Vec(x, 0, z)}, {"scale", Vec(s, s, s)}};
        tree["children"] = Json::array({Mesh("Trunk", "Cylinder", Vec(0, 0.5f, 0), Vec(0.28f, 0.5f, 0.28f), "#7A4E2D"),
                                        Mesh("Crown", pal.treeMesh, Vec(0, fir ? 1.9f : 1.7f, 0),
                                             fir ? Vec(1.5f, 2.2f, 1.5f) : Vec(1.8f, 1.6f, 1.8f), pal.crown)});
        children.push_back(std::move(tree));
    }
    Json ground = {{"name", "Ground"}, {"layer", "Ground"}, {"components", std::move(colliders)}};
    ground["children"] = std::move(children);
    return ground;
}

// The stone bridge a fortress stands on, over its island's cleft: a deck under the
// fortress's foot (its top at the ground's height) and parapets along the cleft.
Json FortressBridge(const FortressKind& k, const Palette& pal) {
    const float z = FortressZ(k);
    Json deck = {{"name", "Bridge"}, {"layer", "Ground"}, {"position", Vec(0, -0.5f, z)},
                 {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(16.f, 1.f, 3.4f)}}})}};
    deck["children"] = Json::array({Mesh("Deck", "Cube", Vec(0, 0, 0), Vec(16.f, 1.f, 3.4f), pal.stone),
                                    Mesh("Arch", "Cylinder", Vec(0, -1.6f, 0), Vec(3.f, 1.2f, 3.2f), pal.stone),
                                    Mesh("PierL", "Cube", Vec(-6.f, -2.5f, 0), Vec(2.f, 4.f, 3.f), pal.stone),
                                    Mesh("PierR", "Cube", Vec(6.f, -2.5f, 0), Vec(2.f, 4.f, 3.f), pal.stone)});
    return deck;
}

// The castle around the breakable fortress: round towers with pointed roofs and flags
// on either side, on the "Building" layer, standing clear of the path and of the wall's
// fragments. In world space: it belongs to the level's buildings, not to the island.
Json Castle(int number, const FortressKind& k, const Vector3& origin, const Palette& pal, Scatter& rnd) {
    Json towers = Json::array();
    for (int side = -1; side <= 1 && k.towers; side += 2) {
        const float x = static_cast<float>(side) * (k.towerHalfWidth + k.towerOut);
        const float h = k.towerHeight + rnd.Range(-0.4f, 0.6f);
        Json tower = {{"name", side < 0 ? "TowerL" : "TowerR"}, {"layer", "Building"},
                      {"position", Vec(origin + Vector3(x, 0, FortressZ(k) + k.towerBack))}};
        Json parts = Json::array();
        parts.push_back(Mesh("Tower", "Cylinder", Vec(0, h * 0.5f, 0), Vec(2.4f, h * 0.5f, 2.4f), pal.stone));
        parts.push_back(Mesh("Ring", "Cylinder", Vec(0, h + 0.1f, 0), Vec(2.8f, 0.18f, 2.8f), pal.stone));
        parts.push_back(Mesh("Roof", "Cone", Vec(0, h + 1.35f, 0), Vec(3.f, 2.5f, 3.f), pal.roof));
        parts.push_back(Mesh("Pole", "Cylinder", Vec(0, h + 3.1f, 0), Vec(0.07f, 0.6f, 0.07f), "#5A4632"));
        parts.push_back(Mesh("Flag", "Cube", Vec(0.45f, h + 3.45f, 0), Vec(0.8f, 0.45f, 0.04f), pal.flag));
        parts.push_back(Mesh("Door", "Cube", Vec(0, 0.7f, -1.16f), Vec(0.7f, 1.4f, 0.1f), "#4A3626"));
        for (auto& p : parts) p["layer"] = "Building";
        tower["children"] = std::move(parts);
        towers.push_back(std::move(tower));
    }
    // A banner on a pole behind a fortress without towers, in the level's colours, off
    // the road and out of the line of fire.
    if (!k.towers) {
        Json pole = {{"name", "Banner"}, {"layer", "Building"}, {"position", Vec(origin + Vector3(6.5f, 0, FortressZ(k) + 3.5f))}};
        Json parts = Json::array({Mesh("Pole", "Cylinder", Vec(0, 4.5f, 0), Vec(0.12f, 4.5f, 0.12f), "#5A4632"),
                                  Mesh("Flag", "Cube", Vec(0.8f, 8.1f, 0), Vec(1.5f, 0.9f, 0.05f), pal.flag),
                                  Mesh("Knob", "Sphere", Vec(0, 9.1f, 0), Vec(0.35f, 0.35f, 0.35f), pal.roof)});
        for (auto& p : parts) p["layer"] = "Building";
        pole["children"] = std::move(parts);
        towers.push_back(std::move(pole));
    }
    return {{"name", "Castle_" + std::to_string(number)}, {"layer", "Building"}, {"children", std::move(towers)}};
}

Json Enemy(const char* templ, const std::string& name, Json pos, int wave, Json set) {
    Json o = {{"template", templ}, {"name", name}, {"position", std::move(pos)}, {"rotation", Vec(0, 180, 0)}};
    set[std::string(templ) == "ArcherEnemy" ? "ArcherManager" : "PikemanManager"] = {{"waveNumber", wave}};
    o["set"] = std::move(set);
    return o;
}

// Archers of wave w stand on tier w - 1 (the last tier for later waves) while it has room,
// then on the lowest tier that still has.
std::vector<Spot> ArcherSpots(const FortressKind& k, const std::vector<Wave>& waves, std::vector<int>& waveOf) {
    std::vector<size_t> used(k.tiers.size(), 0);
    std::vector<Spot> out;
    for (size_t w = 0; w < waves.size(); ++w)
        for (int a = 0; a < waves[w].archers; ++a) {
            size_t t = std::min(w, k.tiers.size() - 1);
            if (used[t] >= k.tiers[t].size()) t = 0;
            while (used[t] >= k.tiers[t].size()) ++t;  // the recipe check leaves a spot for every archer
            out.push_back(k.tiers[t][used[t]++]);
            waveOf.push_back(static_cast<int>(w) + 1);
        }
    return out;
}

Json Island(int number, const IslandRecipe& row, const LevelRecipe& level, const Kinds& kinds, const Vector3& origin,
            Scatter& rnd) {
    const FortressKind& k = kinds.fortresses.at(row.fortress);
    const Shape& shape = kinds.shapes.at(row.shape);
    const Palette& pal = kinds.palettes.at(level.palette);
    Json children = Json::array();
    children.push_back(Ground(rnd, shape, k, pal));
    if (k.bridge) children.push_back(FortressBridge(k, pal));
    children.push_back({{"name", "Road"},
                        {"layer", "Ground"},
                        {"position", Vec(0, 0.01f, (kGroundFrom + kGroundTo) * 0.5f)},
                        {"scale", Vec(2.4f, 0.02f, kIslandLength - 2.f)},
                        {"components", Json::array({{{"type", "IslandRoad"}},
                                                    {{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"castShadows", false},
                                                     {"materials", Json::array({Material(pal.road, "Toon/Lit")})}}})}});
    const float fortressZ = FortressZ(k);
    children.push_back({{"template", row.fortress}, {"name", "Fortress"}, {"position", Vec(0, 0, fortressZ)}});

    std::vector<int> waveOf;
    const std::vector<Spot> spots = ArcherSpots(k, row.waves, waveOf);
    std::vector<int> count(row.waves.size() + 1, 0);
    for (size_t a = 0; a < spots.size(); ++a) {
        const int w = waveOf[a];
        Json set = Json::object();
        if (level.shootDelay)
            set["ArcherShoot"] = {{"shootDelay", {{"start", Round3(level.shootDelay->first)}, {"end", Round3(level.shootDelay->second)}}}};
        children.push_back(Enemy("ArcherEnemy", "Archer_" + std::to_string(w) + "_" + std::to_string(++count[static_cast<size_t>(w)]),
                                 Vec(spots[a].x, spots[a].y + 0.02f, fortressZ + spots[a].z), w, std::move(set)));
    }
    const std::vector<float> stops = StopsFor(row.waves.size());
    for (size_t w = 0; w < row.waves.size(); ++w)
        for (int p = 0; p < row.waves[w].pikemen; ++p) {
            Json set = {{"PikemanAttack", {{"moveSpeed", Round3(row.waves[w].speed.value_or(level.pikeSpeed))}}}};
            children.push_back(Enemy("PikemanEnemy", "Pikeman_" + std::to_string(w + 1) + "_" + std::to_string(p + 1),
                                     Vec(PikemanPlace(level, k, stops[w], p)), static_cast<int>(w) + 1, std::move(set)));
        }
    for (size_t i = 0; i < row.props.size(); ++i)
        children.push_back({{"template", row.props[i].prop},
                            {"name", row.props[i].prop + "_" + std::to_string(i + 1)},
                            {"position", Vec(row.props[i].x, 0.5f, row.props[i].z)}});
    for (size_t i = 0; i < row.spawners.size(); ++i) {
        Json sp = {{"template", "PropSpawner"},
                   {"name", "Spawner_" + std::to_string(i + 1)},
                   {"position", Vec(row.spawners[i].x, 0, row.spawners[i].z)}};
        sp["set"] = {{"PropSpawn", {{"propPrb", row.spawners[i].prop}}}};
        children.push_back(std::move(sp));
    }
    return {{"name", "Island_" + std::to_string(number)},
            {"tag", "Island"},
            {"position", Vec(origin)},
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
    o["children"] = Json::array({Mesh("Deck", "Cube", Vec(0, 0, 0), Vec(2.6f, 0.2f, len), "#A0784A"),
                                 Mesh("RailL", "Cube", Vec(-1.25f, 0.45f, 0), Vec(0.12f, 0.12f, len), "#6E4F2E"),
                                 Mesh("RailR", "Cube", Vec(1.25f, 0.45f, 0), Vec(0.12f, 0.12f, len), "#6E4F2E")});
    return o;
}

Json Scenery(Scatter& rnd, float length, const Palette& pal) {
    Json clouds = Json::array();
    for (int i = 0; i < 8; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        Json c = {{"name", "Cloud"}, {"position", Vec(side * rnd.Range(22, 40), rnd.Range(10, 22), rnd.Range(0, length))}};
        Json puffs = Json::array();
        for (int p = 0; p < 3; ++p) {
            const float s = rnd.Range(3.f, 6.f);
            Json puff = Mesh("Puff", "Sphere", Vec(rnd.Range(-4, 4), rnd.Range(-1, 1), rnd.Range(-1, 1)),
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
        rocks.push_back(Mesh("FloatingRock", "Rock", Vec(side * rnd.Range(15, 30), rnd.Range(-6, 8), rnd.Range(-10, length)),
                             Vec(s, s, s), pal.rock, Vec(rnd.Range(0, 360), rnd.Range(0, 360), rnd.Range(0, 360))));
    }
    return {{"name", "Scenery"},
            {"children", Json::array({{{"name", "Clouds"}, {"children", std::move(clouds)}},
                                      {{"name", "FloatingRocks"}, {"children", std::move(rocks)}}})}};
}

Json Level(int number, const LevelRecipe& row, const Kinds& kinds) {
    Scatter rnd(static_cast<uint32_t>(number));
    const Palette& pal = kinds.palettes.at(row.palette);

    // Islands one after another along +z, each placed from the one before by its recipe.
    std::vector<Vector3> places;
    for (size_t i = 0; i < row.islands.size(); ++i) {
        const IslandRecipe& is = row.islands[i];
        if (i == 0)
            places.push_back(Vector3(is.shift, is.rise, 0.f));
        else
            places.push_back(places.back() + Vector3(is.shift, is.rise, kIslandLength + is.gap));
    }

    // The path: straight along each island (so that the character faces +z at every
    // stop, as the camera's framings do), bending over the gaps.
    std::vector<Vector3> points;
    std::vector<Vector3> stopPoints;
    for (size_t i = 0; i < places.size(); ++i) {
        const Vector3& o = places[i];
        const std::vector<float> stops = StopsFor(row.islands[i].waves.size());
        const float from = i == 0 ? stops.front() - kStartLead : kGroundFrom;
        for (float z = from; z <= kGroundTo + 0.01f; z += 4.f) points.push_back(o + Vector3(0, 0, z));
        for (float s : stops) stopPoints.push_back(o + Vector3(0, 0, s));
    }
    engine::Spline spline;
    spline.SetPoints(points);

    Json triggers = Json::array();
    int waves = 0, archers = 0, pikemen = 0;
    for (size_t i = 0, k = 0; i < row.islands.size(); ++i)
        for (size_t w = 0; w < row.islands[i].waves.size(); ++w, ++k) {
            ++waves;
            archers += row.islands[i].waves[w].archers;
            pikemen += row.islands[i].waves[w].pikemen;
            triggers.push_back({{"position", std::round(spline.Project(stopPoints[k]) * 1e6) / 1e6},
                                {"name", "Island " + std::to_string(i + 1) + " wave " + std::to_string(w + 1)},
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
                       {"set", {{"Camera:Camera", {{"skyTop", pal.skyTop}, {"skyBottom", pal.skyBottom}}}}}});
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
        islands.push_back(Island(static_cast<int>(i) + 1, row.islands[i], row, kinds, places[i], rnd));
    Json ground = Json::array();
    ground.push_back({{"name", "Islands"}, {"components", Json::array({{{"type", "IslandsGroups"}}})}, {"children", std::move(islands)}});
    Json bridges = Json::array();
    for (size_t i = 0; i + 1 < places.size(); ++i)
        bridges.push_back(Bridge(static_cast<int>(i) + 1, places[i] + Vector3(0, 0, kGroundTo - 1.f),
                                 places[i + 1] + Vector3(0, 0, kGroundFrom + 1.f)));
    if (!bridges.empty()) ground.push_back({{"name", "Bridges"}, {"children", std::move(bridges)}});
    Json castles = Json::array();
    for (size_t i = 0; i < row.islands.size(); ++i)
        castles.push_back(Castle(static_cast<int>(i) + 1, kinds.fortresses.at(row.islands[i].fortress), places[i], pal, rnd));
    Json groups = Json::array({{{"name", "Ground"}, {"children", std::move(ground)}},
                               {{"name", "Obstacles"}, {"children", Json::array()}},
                               {{"name", "Buildings"}, {"children", std::move(castles)}}});
    for (const char* g : {"Humans", "Zombies", "Archers"}) groups.push_back({{"name", g}, {"children", Json::array()}});
    objects.push_back({{"name", "Level"}, {"children", std::move(groups)}});
    objects.push_back(Scenery(rnd, places.back().z + kIslandLength, pal));
    objects.push_back({{"template", "Hud"}, {"name", "Hud"}});
    objects.push_back({{"template", "Feedback"}, {"name", "Feedback"}});

    char speed[16];
    std::snprintf(speed, sizeof speed, "%.2f", static_cast<double>(row.pikeSpeed));
    const std::string comment = "Level " + std::to_string(number) + ", \"" + row.name + "\": written by tools/make_levels from assets/levels/" +
                                row.file + "; " + std::to_string(row.islands.size()) + " islands, " + std::to_string(waves) +
                                " waves, " + std::to_string(archers) + " archers, " + std::to_string(pikemen) +
                                " pikemen running at " + speed + ".";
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

std::string RecipeName(int number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "level_%02d.json", number);
    return buf;
}

// The level loop replays a stretch of the scenes: it must end at the last one.
void CheckCycle(const fs::path& startScene, int levels, std::vector<std::string>& faults) {
    auto scene = ReadJson(startScene, faults);
    if (!scene) return;
    // A value of the wrong type anywhere on the way is the file's fault, not the tool's end.
    try {
        for (const Json& o : scene->value("objects", Json::array()))
            for (const Json& c : o.value("components", Json::array()))
                if (c.value("type", "") == "LevelManager") {
                    const Json cycle = c.value("cycle", Json::object());
                    const int s = cycle.value("start", 0), e = cycle.value("end", 0);
                    if (e != levels || s < 1 || s > e)
                        faults.push_back(startScene.string() + ": LevelManager.cycle is " + std::to_string(s) + " .. " +
                                         std::to_string(e) + "; it should end at " + std::to_string(levels) + ", the last level");
                    return;
                }
    } catch (const Json::exception& e) {
        faults.push_back(startScene.string() + ": LevelManager.cycle cannot be read: " + e.what());
        return;
    }
    faults.push_back(startScene.string() + ": no LevelManager");
}

int Usage() {
    std::fprintf(stderr, "usage: make_levels [--assets DIR] [--out DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    fs::path assets = SKYBEAM_ASSETS_DIR;
    std::optional<fs::path> out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = fs::path(argv[++i]);
        else
            return Usage();
    }
    const fs::path recipes = assets / "levels";
    std::vector<std::string> faults;
    Kinds kinds;
    ReadKinds(recipes, kinds, faults);
    std::vector<LevelRecipe> levels;
    int count = 0;
    for (; fs::exists(recipes / RecipeName(count + 1)); ++count)
        if (auto l = ReadLevel(recipes / RecipeName(count + 1), kinds, faults)) levels.push_back(std::move(*l));
    if (count == 0) faults.push_back((recipes / RecipeName(1)).string() + ": no such recipe");
    CheckCycle(assets / "scenes" / "StartScene.json", count, faults);
    if (!faults.empty()) {
        for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
        std::fprintf(stderr, "make_levels: %zu fault(s); no scene written\n", faults.size());
        return 1;
    }

    const fs::path folder = out.value_or(assets) / "scenes";
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (size_t i = 0; i < levels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const fs::path file = folder / ("Level_" + std::to_string(number) + ".json");
        std::ofstream o(file);
        Write(o, Level(number, levels[i], kinds), 0);
        o << "\n";
        if (!o) {
            std::fprintf(stderr, "make_levels: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}
