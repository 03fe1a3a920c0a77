#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// The services the game reaches through Fast, and the scene that must bring each: the
// start scene keeps the game's own services for the whole run, every level brings its
// islands, path and camera. A missing one breaks play without a word (no GameData: the
// level never advances), so --check names each that is absent.
class ServiceCheck {
public:
    // Faults for the start scene's services missing from `world` now; `file` is the
    // start scene's file, named in each fault.
    static std::vector<std::string> StartScene(const engine::World& world, const std::string& file);
    // Faults for the level services missing from `world` now, in the level `file`.
    static std::vector<std::string> Level(const engine::World& world, const std::string& file);
    // The start scene's services present in `world` now, by name: after a level load
    // those that are gone did not outlive it (Lost names them).
    static std::vector<std::string> StartPresent(const engine::World& world);
    static std::vector<std::string> Lost(const engine::World& world, const std::vector<std::string>& before,
                                         const std::string& startFile);
};

} // namespace app
