#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/world/World.h"

// What the harnesses share: a scratch assets folder that mirrors the shipped one (links,
// not copies) and takes each input as one more file, so the input goes through the same
// file reading the game does; and a quiet headless world over it.
namespace fuzz {

class FuzzAssets {
public:
    // One per process, removed at exit.
    static FuzzAssets& Get();
    const std::filesystem::path& dir() const { return dir_; }
    // Writes the input as `relative` (for example "scenes/Fuzz.json").
    void Put(const std::string& relative, const uint8_t* data, size_t size) const;
    ~FuzzAssets();

private:
    FuzzAssets();
    std::filesystem::path dir_;
};

// Log cleared (it would grow with every input) and not echoed.
std::unique_ptr<engine::World> QuietWorld(const std::filesystem::path& assets);

// Frames a harness runs after loading: enough for Awake, Start, a few physics steps
// and the first tweens.
constexpr int kFrames = 4;

} // namespace fuzz
