/*
 * Holds the project settings of the active world and answers layer, tag and collision queries from
 * them. The state is world-local and filled with defaults on first access, so the getters work
 * before anything has been loaded. Load goes back to those defaults and then overlays the file's
 * entries one key at a time, so a rejected number leaves its own default in place and the keys
 * after it are still read. The LayerMask lookups read the same state through Get, and Load itself
 * relies on them to turn layer names into numbers.
 */
#include "engine/core/ProjectSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
// Beyond these the physics either stalls the frame (a tiny step) or is meaningless.
constexpr double kMinFixedTimestep = 0.001;
constexpr double kMaxFixedTimestep = 0.1;
constexpr double kMaxGravity = 1000.0;
// Fewer passes leave contacts soft; more than this buys nothing a player sees.
constexpr int kMinSolverIterations = 1;
constexpr int kMaxSolverIterations = 100;

// Default stream formatting drops trailing zeros, so a limit reads as 0.001 in a message where
// std::to_string would give 0.001000.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Each world reads its own assets' settings.
struct SettingsState {
    ProjectSettings settings;
    // False until ResetToDefaults has run for this world; without it Mutable would hand out a
    // layer table with no names.
    bool initialised = false;
};
SettingsState& Settings() { return Local<SettingsState>(); }

// Slots left as "" (3 and 6 to 31) count as unnamed, and the name lookups skip them. Every mask
// starts with all bits set, so each layer collides with each other layer and with itself until a
// pair is switched off.
void Defaults(ProjectSettings& s) {
    s = ProjectSettings{};
    s.layers.fill("");
    s.layers[0] = "Default";
    s.layers[1] = "TransparentFX";
    s.layers[2] = "Ignore Raycast";
    s.layers[4] = "Water";
    s.layers[5] = "UI";
    s.tags = {"Untagged", "MainCamera", "Player"};
    s.collisionMasks.fill(0xFFFFFFFFu);
}
} // namespace

const ProjectSettings& ProjectSettings::Get() { return Mutable(); }

ProjectSettings& ProjectSettings::Mutable() {
    SettingsState& s = Settings();
    if (!s.initialised) ResetToDefaults();
    return s.settings;
}

void ProjectSettings::ResetToDefaults() {
    SettingsState& s = Settings();
    Defaults(s.settings);
    s.initialised = true;
}

bool ProjectSettings::Load(const std::filesystem::path& file) {
    // Comes before the file is opened, so each early return below leaves complete defaults, and a
    // second Load keeps nothing from the first.
    ResetToDefaults();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning(file.string() + ": project settings not found; using defaults");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string where = file.string();
    JsonSyntaxError syntax;
    const std::optional<nlohmann::json> parsed = ParseJson(text.str(), &syntax);
    if (!parsed) {
        Log::Error(where + ":" + syntax.place.ToString() + ": " + syntax.message + "; using default project settings");
        return false;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        Log::Error(where + ": not a JSON object; using default project settings");
        return false;
    }
    bool ok = true;
    ProjectSettings& s = Settings().settings;
    // Has to be read before ignoreCollisions, whose names are looked up in the table filled here.
    // An entry replaces the default name of its slot: {"4": "Lava"} leaves no layer called Water.
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) {
            Log::Error(where + ": \"layers\" must map layer numbers to names");
            ok = false;
        } else {
            for (auto& [key, val] : it->items()) {
                // Stays -1 when stoi throws, on a key that is not a number or is too large for an
                // int, so the range check below reports those too.
                int index = -1;
                try {
                    index = std::stoi(key);
                } catch (...) {
                }
                if (index < 0 || index > 31 || !val.is_string()) {
                    Log::Error(where + ": layers." + key + ": expected a layer number 0..31 with a name");
                    ok = false;
                    continue;
                }
                s.layers[static_cast<size_t>(index)] = val.get<std::string>();
            }
        }
    }
    // File tags are added to the built-in ones; HasTag keeps out repeats, both of a default and of
    // an earlier entry in the list.
    if (auto it = j.find("tags"); it != j.end() && it->is_array()) {
        for (auto& t : *it)
            if (t.is_string() && !s.HasTag(t.get<std::string>())) s.tags.push_back(t.get<std::string>());
    }
    if (auto it = j.find("ignoreCollisions"); it != j.end() && it->is_array()) {
        for (auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                Log::Error(where + ": ignoreCollisions: each entry must be a pair of layer names");
                ok = false;
                continue;
            }
            const int a = LayerMask::NameToLayer(pair[0].get<std::string>());
            const int b = LayerMask::NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                Log::Error(where + ": ignoreCollisions: unknown layer in [" + pair[0].get<std::string>() + ", " +
                           pair[1].get<std::string>() + "]");
                ok = false;
                continue;
            }
            // Clears the pair in both directions, so the order of the two names in the file does
            // not matter.
            s.SetLayersCollide(a, b, false);
        }
    }
    if (auto it = j.find("gravity"); it != j.end()) {
        bool valid = it->is_array() && it->size() == 3;
        Vector3 g{0.f};
        // Stops at the first bad component. The numbers collect in g, and gravity is assigned only
        // once all three have passed, so it is never half from the file and half default.
        for (size_t i = 0; valid && i < 3; ++i) {
            const auto& c = (*it)[i];
            valid = c.is_number() && std::abs(c.get<double>()) <= kMaxGravity;
            if (valid) g[static_cast<int>(i)] = c.get<float>();
        }
        if (valid) {
            s.gravity = g;
        } else {
            Log::Error(where + ": gravity: expected a list of 3 numbers within " + Num(kMaxGravity) +
                       "; using the default");
            ok = false;
        }
    }
    if (auto it = j.find("fixedTimestep"); it != j.end()) {
        // Compared as double, before narrowing: 0.1 as a float is slightly above the double 0.1,
        // so a float compared with the limit would refuse the allowed maximum.
        if (it->is_number() && it->get<double>() >= kMinFixedTimestep && it->get<double>() <= kMaxFixedTimestep) {
            s.fixedTimestep = it->get<float>();
        } else {
            Log::Error(where + ": fixedTimestep: expected seconds from " + Num(kMinFixedTimestep) + " to " +
                       Num(kMaxFixedTimestep) + "; using the default");
            ok = false;
        }
    }
    if (auto it = j.find("solverIterations"); it != j.end()) {
        // Range-checked as long long because a cast to int could wrap a huge value into range:
        // 4294967297 would become 1. A number written as 10.0 is not an integer to the JSON
        // library and is refused.
        if (it->is_number_integer() && it->get<long long>() >= kMinSolverIterations &&
            it->get<long long>() <= kMaxSolverIterations) {
            s.solverIterations = it->get<int>();
        } else {
            Log::Error(where + ": solverIterations: expected a whole number from " + Num(kMinSolverIterations) +
                       " to " + Num(kMaxSolverIterations) + "; using the default");
            ok = false;
        }
    }
    return ok;
}

// The range check also keeps the shift defined, since shifting a 32-bit value by 32 or more, or by
// a negative count, is not.
bool ProjectSettings::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collisionMasks[static_cast<size_t>(a)] >> b) & 1u;
}

// Writes bit b of entry a and bit a of entry b, so the table stays symmetric and LayersCollide may
// be asked in either order. Switching off 4 and 5 from the defaults gives entry 4 0xFFFFFFDF and
// entry 5 0xFFFFFFEF. With a equal to b the same bit is written twice, which is harmless.
void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int i, int j) {
        if (collide)
            collisionMasks[static_cast<size_t>(i)] |= (1u << j);
        else
            collisionMasks[static_cast<size_t>(i)] &= ~(1u << j);
    };
    set(a, b);
    set(b, a);
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    for (const auto& t : tags)
        if (t == tag) return true;
    return false;
}

std::vector<std::string> ProjectSettings::LayerNames() const {
    std::vector<std::string> names;
    for (const auto& l : layers)
        if (!l.empty()) names.push_back(l);
    return names;
}

// The lowest number wins when two layers share a name. Unnamed slots are skipped, so an empty name
// gives -1 and not the first free slot.
int LayerMask::NameToLayer(std::string_view name) {
    const auto& layers = ProjectSettings::Get().layers;
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
    return -1;
}

// An empty result means either an unnamed layer or a number out of range.
std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return ProjectSettings::Get().layers[static_cast<size_t>(layer)];
}

// Unknown names add no bit, so a list with no known name gives 0. With the default table, Water
// and UI give (1 << 4) | (1 << 5) = 0x30.
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

uint32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

} // namespace engine
