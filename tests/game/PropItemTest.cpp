#include <gtest/gtest.h>

#include "HoverStage.h"
#include "engine/data/Instantiate.h"
#include "engine/tween/Ease.h"
#include "game/items/ItemRemove.h"

using namespace engine;
using game::PropManager;
using hover_stage::kDt;

namespace prop_item_test {

class PropItemTest : public hover_stage::HoverStage {};

TEST_F(PropItemTest, PropFindsTheNearestIslandAboveIt) {
    // Two islands, one inside the other's hierarchy: the nearer tag wins.
    SceneObject* group = world->CreateObject("Group", Find("/Island_1"));
    SceneObject* inner = world->CreateObject("Island_2", group);
    inner->SetTag("Island");
    auto* innerIsland = inner->AddComponent<game::IslandManager>();
    SceneObject* crate = Instantiate(TemplateRef{"Crate"}, inner);
    ASSERT_NE(crate, nullptr);
    Frames(1);
    auto* prop = crate->GetComponent<PropManager>();
    EXPECT_EQ(prop->MainIsland.get(), innerIsland);
    ASSERT_EQ(innerIsland->Props.size(), 1u);
    EXPECT_EQ(island->Props.size(), 3u);
    EXPECT_NE(prop->Remove.get(), nullptr);

    // Without any island above it, a prop still works as a hover object.
    SceneObject* stray = Instantiate(TemplateRef{"Rock"}, nullptr);
    ASSERT_NE(stray, nullptr);
    Frames(1);
    auto* loose = stray->GetComponent<PropManager>();
    EXPECT_EQ(loose->MainIsland.get(), nullptr);
    EXPECT_TRUE(loose->HoverAvailable);
    SceneObject::Destroy(stray);
    Frames(1);
}

TEST_F(PropItemTest, PropGrowsInOverShowTime) {
    SceneObject* crate = Instantiate(TemplateRef{"Crate"}, Find("/Island_1"));
    auto* prop = crate->GetComponent<PropManager>();
    prop->showTime = 0.25f;
    // The first frame starts it from nothing and runs it one frame on.
    Frames(1);
    EXPECT_NEAR(prop->Scale().x, EaseValue(Ease::Default, kDt / 0.25f), 1e-4f);
    // The library's default easing (out-quadratic) at half time: 0.75.
    Frames(7);
    EXPECT_NEAR(prop->Scale().x, EaseValue(Ease::Default, 0.5f), 1e-4f);
    EXPECT_NEAR(prop->Scale().y, prop->Scale().x, 1e-6f);
    Frames(8);
    EXPECT_FLOAT_EQ(prop->Scale().z, 1.f);
}

TEST_F(PropItemTest, WipeOutShrinksOnceAndDestroys) {
    PropManager* prop = Prop("Barrel");
    Ref<PropManager> ref(prop);
    prop->WipeOut();
    EXPECT_TRUE(prop->onRemove());
    Frames(8);  // half of 0.25 s
    const float half = 1.f - EaseValue(Ease::Default, 0.5f);
    EXPECT_NEAR(prop->Scale().x, half, 1e-4f);
    prop->WipeOut();  // already removing: no restart
    Frames(1);
    EXPECT_LT(prop->Scale().x, half);
    Frames(7);
    ASSERT_FALSE(ref);
    EXPECT_EQ(island->Props.size(), 2u);
}

} // namespace prop_item_test
