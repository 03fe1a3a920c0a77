#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"

using engine::LayerMask;
using engine::ProjectSettings;

namespace hover_layers_test {

TEST(HoverLayersTest, ProjectCollisionMatrixLoadsAndKeepsLiftedThingsApart) {
    engine::Log::Clear();
    ASSERT_TRUE(ProjectSettings::Load(std::filesystem::path(SKYBEAM_ASSETS_DIR) / "project.json"));
    for (const char* layer : {"Inactive", "Fortress", "Fragment", "HoverFragment", "Enemy", "HoverEnemy", "Arrow",
                              "HoverArrow", "ShotArrow", "Ghost", "Prop", "HoverProp", "Player"})
        EXPECT_GE(LayerMask::NameToLayer(layer), 0) << layer;
    for (const char* tag : {"Island", "Fortress", "Hover"}) EXPECT_TRUE(ProjectSettings::Get().HasTag(tag)) << tag;

    struct Pair {
        const char* a;
        const char* b;
        bool collide;
    };
    const Pair pairs[] = {
        // Lifted things pass through the player and through each other.
        {"HoverProp", "Player", false},      {"HoverEnemy", "Player", false},
        {"HoverFragment", "HoverProp", false}, {"HoverArrow", "HoverArrow", false},
        {"HoverEnemy", "HoverProp", false},
        // A fresh arrow clears its archer and the fortress under him.
        {"HoverArrow", "Enemy", false},      {"HoverArrow", "Fortress", false},
        {"HoverArrow", "Inactive", false},   {"HoverArrow", "Fragment", false},
        // An arrow still in the bow touches nothing.
        {"Ghost", "Ground", false},          {"Ghost", "Enemy", false},   {"Ghost", "Ghost", false},
        {"Ghost", "ShotArrow", false},
        // An arrow from a bow passes through the enemies but meets the character and the ground.
        {"ShotArrow", "Enemy", false},       {"ShotArrow", "Player", true}, {"ShotArrow", "Ground", true},
        {"ShotArrow", "Fortress", true},
        // Flung things strike enemies and the fortress; lifted things still rise off the ground.
        {"Prop", "Enemy", true},             {"Fragment", "Enemy", true}, {"Arrow", "Enemy", true},
        {"Enemy", "Enemy", true},            {"Prop", "Fortress", true},  {"Prop", "Inactive", true},
        {"Fragment", "Fortress", true},      {"Prop", "Ground", true},    {"HoverProp", "Ground", true},
        {"Prop", "Prop", true},              {"Prop", "Default", true},
    };
    const ProjectSettings& s = ProjectSettings::Get();
    for (const Pair& p : pairs)
        EXPECT_EQ(s.LayersCollide(LayerMask::NameToLayer(p.a), LayerMask::NameToLayer(p.b)), p.collide)
            << p.a << " / " << p.b;
    ProjectSettings::ResetToDefaults();
}

} // namespace hover_layers_test
