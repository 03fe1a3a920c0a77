#include <gtest/gtest.h>

#include "HoverStage.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"

using namespace engine;

namespace charge_look_test {

// How the shipped barrel and beam glow reach the renderer: what the player sees of a
// charging barrel and of the beam's end on the ground.
class ChargeLookTest : public hover_stage::HoverStage {
protected:
    void SetUp() override {
        HoverStage::SetUp();
        SceneObject* cam = world->CreateObject("LookCamera");
        cam->transform().SetPosition({0, 3, 4});
        cam->transform().LookAt({0, 0.5f, 14});
        cam->AddComponent<Camera>();
        auto renderer = std::make_unique<NullRenderer>(*world);
        null = renderer.get();
        world->AddSystem(std::move(renderer));
    }
    // Transparent mesh entries of the frame, and how many of them lay their depth first.
    static std::pair<int, int> FadedMeshes(const DrawList& f) {
        int meshes = 0, solid = 0;
        for (const auto& t : f.transparent)
            if (t.kind == TransparentDraw::Kind::Mesh) {
                meshes += static_cast<int>(t.body.instances.size());
                solid += t.body.depthPrepass ? static_cast<int>(t.body.instances.size()) : 0;
            }
        return {meshes, solid};
    }
    NullRenderer* null = nullptr;
};

TEST_F(ChargeLookTest, AChargingBarrelFadesAsASolidWithItsOutline) {
    game::PropManager* barrel = Prop("Barrel");
    ASSERT_NE(barrel, nullptr);
    Frames(1);
    EXPECT_EQ(FadedMeshes(null->LastFrame()).first, 0);  // at rest everything is opaque

    // Past the fade threshold every part of the barrel (staves and hoops) is faded.
    int frames = 0;
    while (barrel->Fade() <= 0.3f && frames++ < 600) Beam(barrel, 1);
    ASSERT_GT(barrel->Fade(), 0.3f);
    const DrawList& f = null->LastFrame();
    const auto [meshes, solid] = FadedMeshes(f);
    EXPECT_EQ(meshes, 3);
    EXPECT_EQ(solid, meshes);
    int outlined = 0;
    for (const auto& t : f.transparent) outlined += static_cast<int>(t.outline.instances.size());
    EXPECT_EQ(outlined, 3);
}

TEST_F(ChargeLookTest, TheBeamEndGlowFadesIntoWhatItMeets) {
    SceneObject* glow = Instantiate(TemplateRef{"BeamEnd"});
    ASSERT_NE(glow, nullptr);
    glow->transform().SetPosition({0, 0, 12});  // on the ground
    Frames(1);
    int glows = 0;
    for (const auto& t : null->LastFrame().transparent)
        if (t.kind == TransparentDraw::Kind::Fx && t.fx.texture == "Glow") {
            ++glows;
            EXPECT_GT(t.fx.softness, 0.2f);
        }
    EXPECT_EQ(glows, 1);
}

} // namespace charge_look_test
