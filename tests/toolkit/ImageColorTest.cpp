/*
 * Checks the small components that give one interface to the colour or alpha of an image, a text,
 * a sprite and a canvas group. Each looks up its drawing component when it is created, so that one
 * has to be added first. From then on the setters write straight through to it, and without one
 * they do nothing.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "ToolkitTestUtil.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "toolkit/components/GroupAlpha.h"
#include "toolkit/components/ImageColor.h"
#include "toolkit/components/SpriteColor.h"
#include "toolkit/components/TextColor.h"

using namespace engine;
using toolkit_test::Near;

namespace image_color_test {

// Four different channel values, so that a swapped or overwritten channel shows.
const Color kTint(0.2f, 0.4f, 0.6f, 0.8f);

// Each component finds its drawing component when created; Alpha writes only alpha.
TEST(ImageColorTest, AlphaChangesOnlyTheAlphaOfWhatIsDrawn) {
    auto world = testing_support::MakeWorld();
    SceneObject* obj = SceneObject::Create("Ui");
    auto* image = obj->AddComponent<UIImage>();
    auto* text = obj->AddComponent<UIText>();
    auto* sprite = obj->AddComponent<SpriteRenderer>();
    auto* group = obj->AddComponent<CanvasGroup>();
    image->color = text->color = sprite->color = kTint;

    auto* ic = obj->AddComponent<toolkit::ImageColor>();
    auto* tc = obj->AddComponent<toolkit::TextColor>();
    auto* sc = obj->AddComponent<toolkit::SpriteColor>();
    auto* ga = obj->AddComponent<toolkit::GroupAlpha>();
    EXPECT_EQ(sc->SpriteRender(), sprite);
    // Each gets its own alpha, so a write that reached another component would be noticed.
    ic->SetAlpha(0.1f);
    tc->SetAlpha(0.2f);
    sc->SetAlpha(0.3f);
    ga->SetAlpha(0.4f);
    EXPECT_TRUE(Near(image->color, Color(0.2f, 0.4f, 0.6f, 0.1f)));
    EXPECT_TRUE(Near(text->color, Color(0.2f, 0.4f, 0.6f, 0.2f)));
    EXPECT_TRUE(Near(sprite->color, Color(0.2f, 0.4f, 0.6f, 0.3f)));
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
    EXPECT_FLOAT_EQ(ic->Alpha(), 0.1f);
    EXPECT_FLOAT_EQ(ga->Alpha(), 0.4f);

    // SetColor replaces all four channels of the text; the image on the same object must keep its
    // tint.
    tc->SetColor(Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_TRUE(Near(text->color, Color(1.f, 0.f, 0.f, 1.f)));
    EXPECT_TRUE(Near(image->color, Color(0.2f, 0.4f, 0.6f, 0.1f)));
}

TEST(ImageColorTest, WithoutADrawingComponentNothingHappens) {
    auto world = testing_support::MakeWorld();
    SceneObject* obj = SceneObject::Create("Empty");
    auto* ic = obj->AddComponent<toolkit::ImageColor>();
    auto* tc = obj->AddComponent<toolkit::TextColor>();
    auto* sc = obj->AddComponent<toolkit::SpriteColor>();
    auto* ga = obj->AddComponent<toolkit::GroupAlpha>();
    ic->SetAlpha(0.f);
    tc->SetColor(Color(0.f));
    sc->SetAlpha(0.f);
    ga->SetAlpha(0.f);
    // With nothing to read from, Alpha reports 1, even after SetAlpha(0).
    EXPECT_FLOAT_EQ(ic->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(ga->Alpha(), 1.f);
}

} // namespace image_color_test
