#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "HoverStage.h"
#include "engine/data/Instantiate.h"
#include "engine/input/InputSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/hover/HoverPush.h"
#include "game/player/BeamCast.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

using namespace engine;
using game::PropManager;
using hover_stage::kDt;

namespace hover_beam_test {

// The whole chain through the pointer: the player template's hand casts the beam over a
// crate straight ahead, which loses its health, charges, lifts, and is flung at the wall
// where the beam ends when the pointer is released.
class HoverBeamTest : public hover_stage::HoverStage {
protected:
    void SetUp() override {
        HoverStage::SetUp();
        SceneObject::DestroyImmediate(Find("/Player"));
        player = Instantiate(TemplateRef{"Player"});
        ASSERT_NE(player, nullptr);
        Frames(1);
        ASSERT_EQ(game::Fast::player(), player->GetComponent<game::PlayerManager>());
        hand = game::Fast::player()->Hand();
        ASSERT_NE(hand, nullptr);
        hand->ShowHand();
        Frames(40);
        ASSERT_TRUE(hand->IsActive);

        // Only the crate stands in the beam's way; a wall stops the beam 30 units ahead.
        crate = Prop("Crate");
        crate->transform().SetPosition({0.6f, 0.5f, 8.f});
        Prop("Barrel")->transform().SetPosition({-12.f, 0.5f, 8.f});
        Prop("Rock")->transform().SetPosition({12.f, 0.45f, 8.f});
        SceneObject* wall = world->CreateObject("Wall");
        wall->transform().SetPosition({0.f, 2.f, 30.5f});
        wall->AddComponent<BoxCollider>()->SetSize({20.f, 10.f, 1.f});
        Frames(1);
    }

    SceneObject* player = nullptr;
    game::HandManager* hand = nullptr;
    PropManager* crate = nullptr;
};

TEST_F(HoverBeamTest, PressLiftsThePropAndReleaseFlingsItAtTheBeamsEnd) {
    testing_support::Script(*world).Press({100.f, 100.f});
    Frames(1);
    game::BeamCast* beam = hand->beam.get();
    ASSERT_TRUE(beam->IsShown);
    EXPECT_TRUE(beam->beamStart && beam->beamEnd && beam->beamLine);
    EXPECT_NEAR(beam->EndPoint().z, 30.f, 0.2f);
    // Swept in the frame of the press already.
    EXPECT_NEAR(crate->Health(), 1.f - params->propParams.damageSpeed * kDt, 1e-5f);

    int frames = 0;
    while (!crate->IsHovering() && frames++ < 200) Frames(1);
    ASSERT_TRUE(crate->IsHovering());
    EXPECT_TRUE(Listed(crate));
    Frames(30);
    EXPECT_GT(crate->PositionY(), 1.f);  // on its way into the box
    EXPECT_TRUE(crate->IsHovering());

    const Vector3 end = beam->EndPoint();
    const Vector3 from = crate->Position();
    testing_support::Script(*world).Release({100.f, 100.f});
    Frames(1);
    EXPECT_FALSE(beam->IsShown);
    EXPECT_FALSE(Listed(crate));
    EXPECT_EQ(crate->Charge(), 0.f);
    EXPECT_TRUE(crate->onPush());
    ASSERT_TRUE(crate->push->pushDirection.has_value());
    EXPECT_GT(glm::dot(*crate->push->pushDirection, glm::normalize(end - from)), 0.999f);
    Frames(20);
    EXPECT_GT(crate->PositionZ(), from.z + 1.f);

    // Left alone it vanishes: at most destroyTime's end plus the fade (3 + 0.5 s).
    Ref<PropManager> ref(crate);
    Frames(static_cast<int>(3.5f / kDt) + 2);
    EXPECT_FALSE(ref);
    for (const auto& r : island->Props) EXPECT_NE(r->gameObject().name(), "Crate");
}

} // namespace hover_beam_test
