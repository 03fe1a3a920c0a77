/*
 * Gives one renderer two shared materials and checks that the colour components change private
 * copies instead. The fixture keeps the shared materials, so a test can compare them with what the
 * renderer holds afterwards. Setters come in two kinds, one reaching both materials and the
 * \"main\" one reaching the first, and getters read the first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestWorld.h"
#include "ToolkitTestUtil.h"
#include "engine/render/MeshRenderer.h"
#include "toolkit/components/MeshColor.h"
#include "toolkit/components/ToonColor.h"

using namespace engine;
using toolkit::MeshColor;
using toolkit::ToonColor;
using toolkit_test::Near;

namespace mesh_color_test {

class MeshColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        red = std::make_shared<Material>();
        red->color = Color(1.f, 0.f, 0.f, 1.f);
        blue = std::make_shared<Material>();
        // Differs from red in alpha as well as colour, so a value carried over from one material
        // to the other would show.
        blue->color = Color(0.f, 0.f, 1.f, 0.8f);
        obj = SceneObject::Create("Mesh");
        renderer = obj->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials({red, blue});
    }
    std::unique_ptr<World> world;
    MaterialPtr red, blue;
    SceneObject* obj = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(MeshColorTest, CreationMakesTheMaterialPrivateAndChangesNoSharedOne) {
    auto* mc = obj->AddComponent<MeshColor>();
    EXPECT_EQ(mc->Render(), renderer);
    // Adding the component is enough to detach the renderer from the shared material; no colour
    // has been set yet.
    EXPECT_NE(renderer->sharedMaterial(), red.get());
    mc->SetColor(Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_TRUE(Near(red->color, Color(1.f, 0.f, 0.f, 1.f)));
    EXPECT_TRUE(Near(blue->color, Color(0.f, 0.f, 1.f, 0.8f)));
    for (Material* m : renderer->materials()) EXPECT_TRUE(Near(m->color, Color(0.f, 1.f, 0.f, 1.f)));
}

TEST_F(MeshColorTest, TotalAlphaKeepsEachMaterialsColour) {
    auto* mc = obj->AddComponent<MeshColor>();
    mc->SetAlpha(0.5f);
    // Fetched once and reused: the pointers stay good for the later setter, which changes these
    // same materials.
    const auto mats = renderer->materials();
    EXPECT_TRUE(Near(mats[0]->color, Color(1.f, 0.f, 0.f, 0.5f)));
    EXPECT_TRUE(Near(mats[1]->color, Color(0.f, 0.f, 1.f, 0.5f)));
    mc->SetMainAlpha(0.2f);  // the first material only
    EXPECT_FLOAT_EQ(mats[0]->color.a, 0.2f);
    EXPECT_FLOAT_EQ(mats[1]->color.a, 0.5f);
    // The getter reads the first material, hence 0.2 although the second is at 0.5.
    EXPECT_FLOAT_EQ(mc->Alpha(), 0.2f);
}

TEST_F(MeshColorTest, ToonValuesOnTheFirstOrOnEveryMaterial) {
    auto* tc = obj->AddComponent<ToonColor>();
    tc->SetBrightness(1.5f);
    tc->SetMainIntensity(0.3f);
    const auto mats = renderer->materials();
    EXPECT_FLOAT_EQ(mats[0]->GetFloat("_Brightness"), 1.5f);
    EXPECT_FLOAT_EQ(mats[1]->GetFloat("_Brightness"), 1.5f);
    EXPECT_FLOAT_EQ(mats[0]->GetFloat("_Intensity"), 0.3f);
    // The main setter must not even create the entry on the second material, so its presence is
    // tested rather than its value.
    EXPECT_FALSE(mats[1]->HasFloat("_Intensity"));
    EXPECT_FLOAT_EQ(tc->Intensity(), 0.3f);
}

TEST_F(MeshColorTest, WithoutARendererNothingHappens) {
    // Setters do nothing when the object has no renderer, and the getter answers 0 instead of the
    // 2 just passed in.
    auto* mc = SceneObject::Create("Bare")->AddComponent<ToonColor>();
    EXPECT_EQ(mc->Render(), nullptr);
    mc->SetColor(Color(0.f));
    mc->SetAlpha(0.f);
    mc->SetBrightness(2.f);
    EXPECT_FLOAT_EQ(mc->Brightness(), 0.f);
}

} // namespace mesh_color_test
