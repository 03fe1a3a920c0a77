/*
 * Drives a toon component's brightness and colour changes in a small world and checks the values
 * they reach. The fixture builds one object with a two-material renderer and the component; each
 * test starts a change, runs frames and reads the result from the component or the materials.
 * Waits are counted in frames, 60 to a second, so they must agree with the durations passed in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestWorld.h"
#include "ToolkitTestUtil.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "toolkit/components/AnimateToon.h"

using namespace engine;
using toolkit::AnimateToon;
using toolkit_test::Near;

namespace animate_toon_test {

class AnimateToonTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        SceneObject* obj = SceneObject::Create("Toon");
        renderer = obj->AddComponent<MeshRenderer>();
        // Two separate materials let a test tell a change of the first one from a change of both.
        renderer->SetSharedMaterials({std::make_shared<Material>(), std::make_shared<Material>()});
        toon = obj->AddComponent<AnimateToon>();
        toon->SetBrightness(1.f);
    }
    std::unique_ptr<World> world;
    MeshRenderer* renderer = nullptr;
    AnimateToon* toon = nullptr;
};

TEST_F(AnimateToonTest, PulsesRiseAndFallWithinTheWholeTime) {
    toon->BrightPulse(2.f, 1.f, 3);
    // Each rise and each fall takes 1/6 s: 10 frames.
    for (int pulse = 0; pulse < 3; ++pulse) {
        world->RunFrames(10);
        EXPECT_NEAR(toon->Brightness(), 2.f, 1e-3) << pulse;
        world->RunFrames(10);
        EXPECT_NEAR(toon->Brightness(), 1.f, 1e-3) << pulse;
    }
    world->RunFrames(10);
    EXPECT_FLOAT_EQ(toon->Brightness(), 1.f);
    EXPECT_FLOAT_EQ(renderer->materials()[1]->GetFloat("_Brightness"), 1.f);
}

TEST_F(AnimateToonTest, PulseCountBelowTwoMeansOne) {
    for (int number : {1, 0, -3}) {
        SCOPED_TRACE(number);
        toon->BrightPulse(3.f, 1.f, number);
        world->RunFrames(30);
        // A count of 1 splits the second into a rise and a fall of 30 frames each, and 0 and -3
        // behave the same.
        EXPECT_NEAR(toon->Brightness(), 3.f, 1e-3);
        world->RunFrames(30);
        EXPECT_NEAR(toon->Brightness(), 1.f, 1e-3);
    }
}

TEST_F(AnimateToonTest, NewBrightnessChangeKillsTheRunningOne) {
    toon->BrightenToon(5.f, 1.f);
    world->RunFrames(30);
    const float midway = toon->Brightness();
    EXPECT_GT(midway, 1.f);
    EXPECT_LT(midway, 5.f);
    toon->BrightenToon(0.f, 0.5f, Ease::Linear);
    // Both changes have 30 frames to go here, so 120 outlast them and the final value shows which
    // one survived.
    world->RunFrames(120);
    EXPECT_FLOAT_EQ(toon->Brightness(), 0.f);
}

TEST_F(AnimateToonTest, ColourOfEveryMaterialOrOfTheFirstOnly) {
    const Color green(0.f, 1.f, 0.f, 1.f);
    toon->ColorToon(green, 0.5f, false);
    world->RunFrames(40);
    std::vector<Material*> mats = renderer->materials();
    EXPECT_TRUE(Near(mats[0]->color, green));
    EXPECT_TRUE(Near(mats[1]->color, Color(1.f)));

    const Color red(1.f, 0.f, 0.f, 0.5f);
    toon->ColorToon(red, 0.5f);
    world->RunFrames(40);
    EXPECT_TRUE(Near(mats[0]->color, red));
    EXPECT_TRUE(Near(mats[1]->color, red));
}

TEST_F(AnimateToonTest, DestroyedComponentLeavesNoTweenWritingToIt) {
    toon->BrightPulse(2.f, 1.f, 2);
    toon->ColorToon(Color(0.f), 1.f);
    // Brightness and colour run side by side; the two pulses together count as one tween, and so
    // do both materials.
    ASSERT_EQ(TweenManager::Current()->ActiveCount(), 2);
    world->DestroyImmediate(&toon->gameObject());
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0);
}

} // namespace animate_toon_test
