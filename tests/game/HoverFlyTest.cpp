/*
 * Checks where a lifted prop is sent and how it travels. StartHover() places a target box in front
 * of the player, and a prop kept under the beam flies into that box at a limited speed and then
 * rests there. The first case compares boxes for several player poses; the second follows one prop
 * frame by frame.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "HoverStage.h"
#include "game/hover/HoverFly.h"
#include "game/player/PlayerManager.h"

using namespace engine;
using game::PropManager;
using hover_stage::kDt;

namespace hover_fly_test {

class HoverFlyTest : public hover_stage::HoverStage {};

// hoverDistance 6..10, hoverHeight 2..4, hoverSpan 3 (TestHover.json).
TEST_F(HoverFlyTest, TargetBoxFollowsTheWorldAxes) {
    struct Case {
        float yaw;
        Vector3 player;
        Vector3 center;
    };
    // The centre lies at the middle of the ranges, (6 + 10) / 2 = 8 ahead and (2 + 4) / 2 = 3 up,
    // added to the player's position. For yaw 180 at (2, 1, -3) that gives y = 1 + 3 = 4 and z =
    // -3 - 8 = -11.
    const Case cases[] = {
        {0.f, {0.f, 0.f, 0.f}, {0.f, 3.f, 8.f}},     // facing +z
        {90.f, {0.f, 0.f, 0.f}, {8.f, 3.f, 0.f}},    // facing +x: 2 x span is now the depth
        {180.f, {2.f, 1.f, -3.f}, {2.f, 4.f, -11.f}},
        {45.f, {0.f, 0.f, 0.f}, {8.f * 0.70710678f, 3.f, 8.f * 0.70710678f}},
    };
    game::PlayerManager* player = game::Fast::player();
    ASSERT_NE(player, nullptr);
    PropManager* p = Prop("Crate");
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));
        player->transform().SetPosition(c.player);
        player->transform().SetEulerAngles({0.f, c.yaw, 0.f});
        p->fly->StartHover();
        ASSERT_TRUE(p->fly->targetBox.has_value());
        const Bounds& box = *p->fly->targetBox;
        EXPECT_NEAR(box.center.x, c.center.x, 1e-4f);
        EXPECT_NEAR(box.center.y, c.center.y, 1e-4f);
        EXPECT_NEAR(box.center.z, c.center.z, 1e-4f);
        // 2 * 3 wide, 4 - 2 high and 10 - 6 deep for every yaw: the box moves around the player
        // but does not turn with him.
        EXPECT_NEAR(box.size.x, 6.f, 1e-5f);
        EXPECT_NEAR(box.size.y, 2.f, 1e-5f);
        EXPECT_NEAR(box.size.z, 4.f, 1e-5f);
    }
    // A player pitched down still lifts into a box level with the ground.
    player->transform().SetPosition({0.f, 0.f, 0.f});
    player->transform().SetEulerAngles({40.f, 0.f, 0.f});
    p->fly->StartHover();
    // Following the tilted view would shorten the distance to 8 * cos(40), about 6.1; only the
    // heading counts, so it stays 8.
    EXPECT_NEAR(p->fly->targetBox->center.z, 8.f, 1e-4f);
    p->fly->EndHover();
    EXPECT_FALSE(p->fly->targetBox.has_value());
}

TEST_F(HoverFlyTest, HoveringObjectFliesIntoItsBoxAtFlySpeedAndFloats) {
    PropManager* p = Prop("Rock");
    // Takes away the health that the beam would otherwise have to wear down first.
    p->SetHealth(0.f);
    ASSERT_TRUE(BeamUntilHovering(p));
    const Bounds box = *p->fly->targetBox;
    // A prop already inside would skip the loop and leave the speed unchecked.
    ASSERT_FALSE(box.Contains(p->Position()));
    const float step = params->propParams.flySpeed * kDt;
    Vector3 last = p->Position();
    int frames = 0;
    while (!box.Contains(p->Position()) && frames++ < 300) {
        Beam(p, 1);
        // An upper bound per frame, with a small tolerance, so slowing down is allowed but a jump
        // into the box is not.
        EXPECT_LE(glm::length(p->Position() - last), step + 1e-3f);
        last = p->Position();
    }
    ASSERT_TRUE(box.Contains(p->Position()));
    // Inside it stands still: no fall, no drift.
    const Vector3 rest = p->Position();
    Beam(p, 60);
    EXPECT_LT(glm::length(p->Position() - rest), 1e-3f);
    EXPECT_TRUE(p->IsHovering());
}

} // namespace hover_fly_test
