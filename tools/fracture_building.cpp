// Pre-fractures a building into chunks and writes it as an object template: every wall,
// tower and merlon of the building is a box split into a grid of chunks, each chunk a
// block of its own stone colour with its own renderer, box collider, kinematic rigid
// body and FractureChunk. The blocks fill their cells (a hair over, so no crack opens
// between two faces that meet); only their colliders are shrunk, leaving the physics
// gap between neighbours that the kit's connection tolerance bridges. The root carries the kit's FracturedObject and, for the game,
// the MainFortress. After writing, the template is loaded back in a headless world and
// its chunks, supports and connections are counted.
//
// Usage: fracture_building BUILDING OUTPUT.json [--seed N] [--chunk SIZE] [--kit-only]
//   BUILDING   "fortress" (a front wall between two towers, with side walls),
//              "keep" (one tall square tower), "twin" (two tall towers with a low wall
//              between them), "gate" (a gatehouse: two towers and the arch over
//              the road between them, standing on a bridge the level lays) or "citadel"
//              (three stepped tiers, each narrower and set back on the one below)
//   OUTPUT     a file in an assets/templates folder; its name is the template's name
//   --seed     colour seed (default 1); the same seed writes the same file
//   --chunk    edge of a grid cell in world units (default 1)
//   --kit-only leave out the game's MainFortress
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/data/Instantiate.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FracturedObject.h"

namespace {

// Keys keep the order written, so every file reads name first.
using Json = nlohmann::ordered_json;

// Deterministic colour picks (splitmix64), independent of the engine's random source.
class Jitter {
public:
    explicit Jitter(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float Unit() {  // [0, 1)
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<float>((z ^ (z >> 31)) >> 40) / 16777216.f;
    }

private:
    uint64_t state_;
};

struct Vec {
    float x, y, z;
};

// One solid part of a building, in the building's space (y = 0 is its foot).
struct Part {
    std::string name;
    Vec min, max;
    std::vector<std::string> palette;  // chunk colours, picked at random
};

struct Settings {
    float cell = 1.f;          // grid cell edge
    float overlap = 0.002f;    // how far a block reaches past its cell, as a share of the cell
    float gap = 0.05f;         // between neighbouring chunks' colliders
    float tolerance = 0.1f;    // the kit's connection tolerance: gaps up to twice this hold
    // Impulse that breaks a chunk loose. A loose fragment pushed out by the game's exit
    // force (fragExitForce 4 x fragment mass 2 = 8) runs into its neighbours with about
    // that impulse; 12 keeps such a push half as much again below the break, so whether
    // a freed chunk topples the next does not hang on rounding, while a flung crate
    // (2 kg at 10 to 15 m/s, 20 to 30) still breaks what it strikes.
    float threshold = 12.f;
};

const std::vector<std::string> kWallStone = {"#8E8A82", "#98938A", "#85817A", "#A09B91"};
const std::vector<std::string> kTowerStone = {"#7D7A75", "#8A8680", "#76736E"};
const std::vector<std::string> kTrim = {"#B3AA98", "#A89F8E"};

// A front wall (facing -z, the way the character comes from) between two towers, with
// side walls running back from the towers, and merlons on every second cell of the wall.
std::vector<Part> Fortress(float cell) {
    std::vector<Part> parts = {
        {"Wall", {-5.f, 0.f, -0.5f}, {5.f, 3.f, 0.5f}, kWallStone},
        {"TowerL", {-7.f, 0.f, -1.f}, {-5.f, 5.f, 1.f}, kTowerStone},
        {"TowerR", {5.f, 0.f, -1.f}, {7.f, 5.f, 1.f}, kTowerStone},
        {"SideL", {-6.5f, 0.f, 1.f}, {-5.5f, 3.f, 6.f}, kWallStone},
        {"SideR", {5.5f, 0.f, 1.f}, {6.5f, 3.f, 6.f}, kWallStone},
    };
    for (int i = 0; i < 5; ++i) {
        const float x = -5.f + cell * 2.f * static_cast<float>(i);
        parts.push_back({"Merlon" + std::to_string(i + 1), {x, 3.f, -0.5f}, {x + cell, 3.6f, 0.5f}, kTrim});
    }
    return parts;
}

// One tall square tower with a merlon on each corner; no taller than an archer on its
// roof can be seen below the screen's top bar from the nearest stop.
std::vector<Part> Keep(float cell) {
    std::vector<Part> parts = {{"Keep", {-2.f, 0.f, -2.f}, {2.f, 7.f, 2.f}, kTowerStone}};
    const float corners[4][2] = {{-2.f, -2.f}, {2.f - cell, -2.f}, {-2.f, 2.f - cell}, {2.f - cell, 2.f - cell}};
    for (int i = 0; i < 4; ++i)
        parts.push_back({"Merlon" + std::to_string(i + 1),
                         {corners[i][0], 7.f, corners[i][1]},
                         {corners[i][0] + cell, 7.6f, corners[i][1] + cell},
                         kTrim});
    return parts;
}

// Two tall towers joined by a low wall, open to the sky above its walk.
std::vector<Part> Twin(float cell) {
    std::vector<Part> parts = {
        {"TowerL", {-5.f, 0.f, -1.f}, {-3.f, 6.f, 1.f}, kTowerStone},
        {"TowerR", {3.f, 0.f, -1.f}, {5.f, 6.f, 1.f}, kTowerStone},
        {"Wall", {-3.f, 0.f, -0.5f}, {3.f, 3.f, 0.5f}, kWallStone},
        {"BackL", {-4.5f, 0.f, 1.f}, {-3.5f, 3.f, 4.f}, kWallStone},
        {"BackR", {3.5f, 0.f, 1.f}, {4.5f, 3.f, 4.f}, kWallStone},
    };
    // Merlons on the wall's walk and on the back of each tower's top, leaving the front free.
    for (int i = 0; i < 3; ++i) {
        const float x = -3.f + cell * 2.f * static_cast<float>(i);
        parts.push_back({"Merlon" + std::to_string(i + 1), {x, 3.f, -0.5f}, {x + cell, 3.6f, 0.5f}, kTrim});
    }
    for (float x : {-5.f, 5.f - cell, 3.f, -3.f - cell})
        parts.push_back({"TowerMerlon" + std::to_string(parts.size()), {x, 6.f, 1.f - cell}, {x + cell, 6.6f, 1.f}, kTrim});
    return parts;
}

// A gatehouse: two towers and the arch between them, over the road; the arch rests on
// the towers alone.
std::vector<Part> Gate(float cell) {
    std::vector<Part> parts = {
        {"TowerL", {-4.f, 0.f, -1.f}, {-2.f, 6.f, 1.f}, kTowerStone},
        {"TowerR", {2.f, 0.f, -1.f}, {4.f, 6.f, 1.f}, kTowerStone},
        {"Arch", {-2.f, 3.f, -1.f}, {2.f, 5.f, 1.f}, kWallStone},
        {"WingL", {-7.f, 0.f, -0.5f}, {-4.f, 2.f, 0.5f}, kWallStone},
        {"WingR", {4.f, 0.f, -0.5f}, {7.f, 2.f, 0.5f}, kWallStone},
    };
    for (float x : {-2.f, 2.f - cell})
        parts.push_back({"ArchMerlon" + std::to_string(parts.size()), {x, 5.f, -1.f}, {x + cell, 5.6f, -1.f + cell}, kTrim});
    for (float x : {-4.f, -2.f - cell, 2.f, 4.f - cell})
        parts.push_back({"TowerMerlon" + std::to_string(parts.size()), {x, 6.f, 1.f - cell}, {x + cell, 6.6f, 1.f}, kTrim});
    return parts;
}

// A stepped citadel: each tier rests on the back of the one below, narrower, so the
// front of every tier is a ledge to stand on.
std::vector<Part> Citadel(float cell) {
    std::vector<Part> parts = {
        {"Tier1", {-5.f, 0.f, -1.f}, {5.f, 2.f, 1.f}, kWallStone},
        {"Tier2", {-4.f, 2.f, 0.f}, {4.f, 4.f, 1.f}, kTowerStone},
        {"Tier3", {-2.f, 4.f, 0.f}, {2.f, 6.f, 1.f}, kWallStone},
        {"Crown", {-1.f, 6.f, 0.f}, {1.f, 7.f, 1.f}, kTowerStone},
    };
    for (float x : {-5.f, 5.f - cell})
        parts.push_back({"Merlon" + std::to_string(parts.size()), {x, 2.f, -1.f}, {x + cell, 2.6f, -1.f + cell}, kTrim});
    return parts;
}

int Cells(float length, float cell) { return std::max(1, static_cast<int>(std::lround(length / cell))); }

Json Vector(float x, float y, float z) {
    auto round = [](float v) { return static_cast<double>(std::lround(v * 10000.f)) / 10000.0; };
    return Json::array({round(x), round(y), round(z)});
}

Json Chunk(const std::string& name, const Part& part, Vec center, Vec size, bool support, const Settings& s,
           Jitter& jitter) {
    const float over = s.overlap * s.cell;
    const Vec block{size.x + over, size.y + over, size.z + over};
    // The collider in the block's own units: the cell less the gap.
    auto inner = [&](float edge, float scaled) { return std::max(edge - s.gap, edge * 0.5f) / scaled; };
    const std::string& colour = part.palette[static_cast<size_t>(jitter.Unit() * part.palette.size()) %
                                             part.palette.size()];
    Json material = {{"shader", "Toon/Transparent With Outline"},
                     {"color", colour},
                     {"colors", {{"_OtlColor", "#FFFFFF00"}}},
                     {"floats", {{"_OtlWidth", 0}}}};
    return {{"name", name},
            {"position", Vector(center.x, center.y, center.z)},
            {"scale", Vector(block.x, block.y, block.z)},
            {"components",
             Json::array({{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"materials", Json::array({material})}},
                          {{"type", "BoxCollider"},
                           {"size", Vector(inner(size.x, block.x), inner(size.y, block.y), inner(size.z, block.z))}},
                          {{"type", "Rigidbody"}, {"mass", 1}, {"isKinematic", true}},
                          {{"type", "FractureChunk"}, {"isSupport", support}}})}};
}

Json Building(const std::string& name, const std::vector<Part>& parts, const Settings& s, uint64_t seed,
              bool game, int& count) {
    Jitter jitter(seed);
    Json children = Json::array();
    count = 0;
    for (const Part& part : parts) {
        const int nx = Cells(part.max.x - part.min.x, s.cell);
        const int ny = Cells(part.max.y - part.min.y, s.cell);
        const int nz = Cells(part.max.z - part.min.z, s.cell);
        const Vec step{(part.max.x - part.min.x) / nx, (part.max.y - part.min.y) / ny, (part.max.z - part.min.z) / nz};
        for (int y = 0; y < ny; ++y)
            for (int z = 0; z < nz; ++z)
                for (int x = 0; x < nx; ++x) {
                    const Vec center{part.min.x + step.x * (x + 0.5f), part.min.y + step.y * (y + 0.5f),
                                     part.min.z + step.z * (z + 0.5f)};
                    const bool support = part.min.y <= 0.f && y == 0;
                    char id[48];
                    std::snprintf(id, sizeof id, "_%d_%d_%d", x, y, z);
                    children.push_back(Chunk(part.name + id, part, center, step, support, s, jitter));
                    ++count;
                }
    }
    Json components = Json::array({{{"type", "FracturedObject"},
                                    {"impactThreshold", static_cast<double>(s.threshold)},
                                    {"connectionTolerance", std::round(s.tolerance * 1000.0) / 1000.0},
                                    {"lockedLayer", "Inactive"}}});
    if (game) components.push_back({{"type", "MainFortress"}});
    return {{"comment", "Written by tools/fracture_building: " + std::to_string(count) +
                            " chunks; the foot of the building is the root's position."},
            {"name", name},
            {"tag", "Fortress"},
            {"layer", "Inactive"},
            {"components", components},
            {"children", children}};
}

// Loads the written template back and counts what the kit made of it.
bool Verify(const std::filesystem::path& output) {
    engine::WorldOptions options;
    options.assetsDir = output.parent_path().parent_path();
    options.echoLog = false;
    engine::World world(options);
    engine::SceneObject* made = engine::Instantiate(engine::TemplateRef{output.stem().string()});
    engine::FracturedObject* f = made ? made->GetComponent<engine::FracturedObject>() : nullptr;
    if (!f) {
        for (const auto& line : engine::Log::Lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
        std::fprintf(stderr, "%s: the written template does not load as a fractured object\n", output.c_str());
        return false;
    }
    int supports = 0, links = 0;
    for (int i = 0; i < f->graph().size(); ++i) {
        supports += f->graph().IsSupport(i) ? 1 : 0;
        links += static_cast<int>(f->graph().Neighbours(i).size());
    }
    const int loose = static_cast<int>(f->graph().FindUnsupported().size());
    std::printf("%s: %d chunks, %d supports, %d connections, %d unsupported\n", output.c_str(), f->graph().size(),
                supports, links / 2, loose);
    return loose == 0;
}

int Usage() {
    std::fprintf(stderr, "usage: fracture_building fortress|keep|twin|gate|citadel OUTPUT.json [--seed N] [--chunk SIZE] [--kit-only]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string building = argv[1];
    const std::filesystem::path output = argv[2];
    Settings settings;
    uint64_t seed = 1;
    bool game = true;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc)
            seed = std::stoull(argv[++i]);
        else if (arg == "--chunk" && i + 1 < argc)
            settings.cell = std::stof(argv[++i]);
        else if (arg == "--kit-only")
            game = false;
        else
            return Usage();
    }
    if (!(settings.cell > 0.1f)) {
        std::fprintf(stderr, "--chunk must be more than 0.1\n");
        return 2;
    }
    std::vector<Part> parts;
    if (building == "fortress")
        parts = Fortress(settings.cell);
    else if (building == "keep")
        parts = Keep(settings.cell);
    else if (building == "twin")
        parts = Twin(settings.cell);
    else if (building == "gate")
        parts = Gate(settings.cell);
    else if (building == "citadel")
        parts = Citadel(settings.cell);
    else
        return Usage();

    int count = 0;
    const Json json = Building(output.stem().string(), parts, settings, seed, game, count);
    std::ofstream out(output);
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", output.c_str());
        return 1;
    }
    // One chunk a line keeps the file readable and its diffs small.
    out << "{\"comment\": " << json["comment"].dump() << ",\n \"name\": " << json["name"].dump()
        << ", \"tag\": \"Fortress\", \"layer\": \"Inactive\",\n \"components\": " << json["components"].dump()
        << ",\n \"children\": [\n";
    const Json& children = json["children"];
    for (size_t i = 0; i < children.size(); ++i)
        out << "  " << children[i].dump() << (i + 1 < children.size() ? ",\n" : "\n");
    out << " ]}\n";
    out.close();
    return Verify(output) ? 0 : 1;
}
