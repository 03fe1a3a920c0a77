#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Project data that code names: the layer table, tags, which layers collide, gravity,
// the physics step and the solver's work per step. Read from assets/project.json when a
// world starts.
class ProjectSettings {
public:
    std::array<std::string, 32> layers;
    std::vector<std::string> tags;
    std::array<uint32_t, 32> collisionMasks;  // bit j of entry i: layers i and j collide
    Vector3 gravity{0.f, -9.81f, 0.f};
    float fixedTimestep = 0.02f;
    // Passes of the contact and joint solver per physics step (Bullet's own default).
    int solverIterations = 10;

    static const ProjectSettings& Get();
    static ProjectSettings& Mutable();
    // Faults are logged with the file and the entry; what was read stays.
    static bool Load(const std::filesystem::path& file);
    static void ResetToDefaults();

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    bool HasTag(std::string_view tag) const;
    // The named layers, by number.
    std::vector<std::string> LayerNames() const;
};

// A set of layers (bit n stands for layer n), plus lookups by name.
class LayerMask {
public:
    uint32_t value = 0;

    LayerMask() = default;
    LayerMask(uint32_t bits) : value(bits) {}
    operator uint32_t() const { return value; }
    bool Contains(int layer) const { return Contains(value, layer); }

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static uint32_t GetMask(const std::vector<std::string>& names);
    static bool Contains(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
};

} // namespace engine
