#pragma once
#include <string>
#include <vector>

namespace game {

class IslandManager;

// Whether an island can be played through: at each of its stops, every enemy of the
// stop's wave, and at the last stop enough of the fortress's chunks to bring it down,
// must lie within the hand's aim limits and show clear of the HUD in the fight framing,
// on the phone-shaped screen the HUD is laid out for (360 x 780 points; 540 x 1170 pixels
// at a pixel ratio of 1.5). A level that
// fails leaves a player with something the beam can never reach; the island names each
// such enemy, and the fortress, among its configuration faults.
//
// The stop is where the runner halts: a little past its trigger on the level's path,
// facing along the path; the beam starts where the shown hand holds it; the camera
// stands on its fight framing, its rig on the shortest leash behind the runner.
struct IslandReach {
    static constexpr float kScreenWidth = 540.f, kScreenHeight = 1170.f;
    static constexpr float kEdge = 0.02f;       // share of the screen kept clear at each edge
    static constexpr float kHalt = 0.3f;        // world units the runner goes past its trigger
    static constexpr float kBodyHeight = 1.f;   // of an enemy's middle above its feet

    // Appends a fault for every enemy and fortress of `island` that a stop cannot reach;
    // nothing when the level has no path, runner or camera to judge by (other faults
    // name those).
    static void Faults(const IslandManager& island, std::vector<std::string>& faults);
};

} // namespace game
