/*
 * Fills small worlds with props, effects and UI, runs a frame and checks the draw list the null
 * renderer holds afterwards. A test adds objects to the fixture's world, calls Frame() and reads
 * the result: instanced batches for opaque meshes, a depth-sorted list for see-through things, and
 * UI items in sorting order. Effect and UI items hold no corners themselves; they give a first
 * index and a count into vertex arrays shared by the whole frame. The world owns the camera and
 * the renderer, so the fixture's raw pointers and the lists read through them must not outlive it.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"

using namespace engine;

namespace {

// Makes a new material on each call, so two calls with equal arguments still give two separate
// objects. A test that wants props to share one must keep the returned pointer and pass it again.
MaterialPtr Mat(const std::string& shader, Color color) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = color;
    return m;
}

// A world with a camera at the origin looking along +z, and a null renderer whose
// last draw list the tests read.
class RenderFrame : public ::testing::Test {
protected:
    // Also called by hand in the outline test to get a second world, so it has to set every member
    // again rather than count on a new fixture object.
    void SetUp() override {
        world_ = testing_support::MakeWorld();
        // Screen state is static and not part of the world. The small size matters to the UI
        // tests, which work out corner positions from 200 by 400.
        Screen::SetSize(200, 400);
        camera_ = world_->CreateObject("Camera")->AddComponent<Camera>();
        auto renderer = std::make_unique<NullRenderer>(*world_);
        // The plain pointer must be taken before the move below, which hands the renderer to the
        // world and leaves the local unique_ptr null.
        null_ = renderer.get();
        world_->AddSystem(std::move(renderer));
    }
    // Destroys the world, which leaves camera_ and null_ dangling until SetUp() runs again. The
    // screen size is static, so it is set back here or it would carry over into later tests.
    void TearDown() override {
        world_.reset();
        Screen::SetSize(1080, 2340);
    }

    MeshRenderer* Prop(const std::string& mesh, const Vector3& pos, MaterialPtr mat, SceneObject* parent = nullptr) {
        SceneObject* o = world_->CreateObject("Prop", parent);
        o->transform().SetPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterials({std::move(mat)});
        return r;
    }
    // Runs one whole world frame, then returns a reference into the renderer, not a copy. Take
    // plain values out of it before asking for another frame if the two are to be compared.
    const DrawList& Frame() {
        world_->RunFrame();
        return null_->LastFrame();
    }

    // Sole owner of the scene. The two pointers below lead into it and are good only until it is
    // reset.
    std::unique_ptr<World> world_;
    Camera* camera_ = nullptr;
    NullRenderer* null_ = nullptr;
};

} // namespace

TEST_F(RenderFrame, IdenticalPropsCostOneDrawHoweverManyThereAre) {
    auto shared = Mat("Toon/Lit", Color(0.8f, 0.5f, 0.2f, 1.f));
    auto place = [&](int n) {
        // Lays props out in rows of 20: i = 25 gives x = 5 and z = 11. Each call starts again at i
        // = 0, so the first ten props of the second call stand exactly on those of the first call
        // and must still be counted.
        for (int i = 0; i < n; ++i) Prop("Cube", {static_cast<float>(i % 20), 0.f, 10.f + static_cast<float>(i / 20)}, shared);
    };
    place(10);
    // Copied out as an int, so the later comparison does not depend on what the next frame does to
    // the list.
    const int callsAt10 = Frame().DrawCalls();
    EXPECT_EQ(null_->LastFrame().opaque.size(), 1u);
    EXPECT_EQ(null_->LastFrame().opaque[0].instances.size(), 10u);
    place(190);
    const DrawList& f = Frame();
    EXPECT_EQ(f.DrawCalls(), callsAt10);
    // ASSERT leaves the test on failure, where EXPECT would go on and index opaque[0] in a list
    // that may be empty.
    ASSERT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.opaque[0].instances.size(), 200u);
    EXPECT_EQ(f.MeshInstances(), 200);
}

// Mesh and shader are equal here and only the values differ, so these must travel per instance:
// params.x carries _Brightness and params.y carries _Intensity. The checks also fix the order of
// instances as the order of creation.
TEST_F(RenderFrame, ColourAndToonValuesTravelWithEachCopy) {
    auto a = Mat("Toon/Lit", Color(1, 0, 0, 1));
    auto b = Mat("Toon/Lit", Color(0, 1, 0, 1));
    b->SetFloat("_Brightness", 2.f);
    b->SetFloat("_Intensity", 0.25f);
    Prop("Sphere", {0, 0, 5}, a);
    Prop("Sphere", {1, 0, 5}, b);
    const DrawList& f = Frame();
    ASSERT_EQ(f.opaque.size(), 1u);  // private materials still batch
    const auto& in = f.opaque[0].instances;
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(in[0].params, Vector4(1, 1, 0, 0));  // unset toon values read as 1
    EXPECT_EQ(in[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(in[1].params, Vector4(2, 0.25f, 0, 0));
    // Column 3 of a glm matrix holds the translation, which is how these tests tell one instance
    // from another.
    EXPECT_EQ(Vector3(in[1].model[3]), Vector3(1, 0, 5));
}

// Four props with four separate materials give three batches: a change of mesh or of shading
// starts a new one, while the two spheres agree in both and share theirs.
TEST_F(RenderFrame, MeshAndShadingSplitBatches) {
    Prop("Cube", {0, 0, 5}, Mat("Toon/Lit", Colors::White));
    Prop("Cube", {1, 0, 5}, Mat("Unlit/Color", Colors::White));
    Prop("Sphere", {2, 0, 5}, Mat("Toon/Lit", Colors::White));
    Prop("Sphere", {3, 0, 5}, Mat("Toon/Lit", Colors::White));
    const DrawList& f = Frame();
    ASSERT_EQ(f.opaque.size(), 3u);
    EXPECT_EQ(f.opaque[0].shade, ShadeKind::Toon);
    EXPECT_EQ(f.opaque[1].shade, ShadeKind::Unlit);
    EXPECT_EQ(f.opaque[2].mesh->name, "Sphere");
    EXPECT_EQ(f.opaque[2].instances.size(), 2u);
}

// Covers three ways to hide a prop: an inactive parent, its own inactive object, and a disabled
// component. The visible one stands at z = 6 and the hidden ones at 5, so the last check shows
// which one was drawn, not just that one was.
TEST_F(RenderFrame, HiddenThingsAreNotDrawn) {
    auto mat = Mat("Toon/Lit", Colors::White);
    SceneObject* hiddenParent = world_->CreateObject("Hidden");
    hiddenParent->SetActive(false);
    Prop("Cube", {0, 0, 5}, mat, hiddenParent);
    Prop("Cube", {0, 0, 5}, mat)->gameObject().SetActive(false);
    Prop("Cube", {0, 0, 5}, mat)->SetEnabled(false);
    Prop("Cube", {0, 0, 6}, mat);
    const DrawList& f = Frame();
    ASSERT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.opaque[0].instances.size(), 1u);
    EXPECT_FLOAT_EQ(f.opaque[0].instances[0].model[3].z, 6.f);
}

TEST_F(RenderFrame, WithoutACameraOnlyTheUiIsDrawn) {
    Prop("Cube", {0, 0, 5}, Mat("Toon/Lit", Colors::White));
    world_->CreateObject("Image")->AddComponent<UIImage>();
    camera_->SetEnabled(false);
    const DrawList& f = Frame();
    EXPECT_FALSE(f.camera.present);
    EXPECT_TRUE(f.opaque.empty());
    EXPECT_EQ(f.ui.size(), 1u);
    EXPECT_EQ(f.DrawCalls(), 2);  // the sky and the image
}

// An alpha of 0.5 is enough to move a Toon/Lit prop into the sorted list. Only neighbours in depth
// order may merge: joining the cube at 5 to the other cubes would draw it before the sphere at 12,
// which lies behind it.
TEST_F(RenderFrame, TransparentThingsGoBackToFrontAndNeighboursMerge) {
    auto glass = Mat("Toon/Lit", Color(1, 1, 1, 0.5f));
    Prop("Cube", {0, 0, 5}, glass);
    Prop("Cube", {0, 0, 20}, glass);
    Prop("Sphere", {0, 0, 12}, glass);
    Prop("Cube", {0, 0, 30}, glass);
    Prop("Cube", {0, 0, 7}, Mat("Toon/Lit", Colors::White));  // opaque: not in the sorted list
    const DrawList& f = Frame();
    ASSERT_EQ(f.transparent.size(), 3u);
    // Cubes at 30 and 20 are neighbours once sorted; the sphere at 12 splits them from the one at 5.
    ASSERT_EQ(f.transparent[0].body.instances.size(), 2u);
    EXPECT_FLOAT_EQ(f.transparent[0].body.instances[0].model[3].z, 30.f);
    EXPECT_FLOAT_EQ(f.transparent[0].body.instances[1].model[3].z, 20.f);
    EXPECT_EQ(f.transparent[1].body.mesh->name, "Sphere");
    EXPECT_FLOAT_EQ(f.transparent[2].body.instances[0].model[3].z, 5.f);
    EXPECT_EQ(f.transparent[0].body.blend, BlendMode::Alpha);
}

TEST_F(RenderFrame, OutlineFollowsWidthAndAlphaOfItsProperties) {
    struct Case {
        float mainAlpha, outlineAlpha, width;
        bool outline, transparent;
    };
    const Case cases[] = {
        {1.f, 1.f, 0.05f, true, false},
        {1.f, 1.f, 0.f, false, false},   // no width: nothing to see
        {1.f, 0.f, 0.05f, false, false}, // invisible colour
        {0.4f, 0.7f, 0.08f, true, true}, // a fading object: sorted, outline drawn first
    };
    for (const Case& c : cases) {
        // Compares addresses, which works because c is a reference into the array. The first case
        // uses the world the fixture has already made. Each later one pairs TearDown() with
        // SetUp(), so a live world is left for the framework's own TearDown() at the end.
        if (&c != &cases[0]) {  // a fresh world per case
            TearDown();
            SetUp();
        }
        auto m = Mat("Toon/Transparent With Outline", Color(0.5f, 0.5f, 0.5f, c.mainAlpha));
        m->SetColor("_OtlColor", Color(1, 1, 0, c.outlineAlpha));
        m->SetFloat("_OtlWidth", c.width);
        Prop("Cube", {0, 0, 5}, m);
        const DrawList& f = Frame();
        const std::string what = "alpha " + std::to_string(c.mainAlpha) + " width " + std::to_string(c.width);
        if (c.transparent) {
            ASSERT_EQ(f.transparent.size(), 1u) << what;
            EXPECT_TRUE(f.opaque.empty()) << what;
            // A see-through object carries its outline in its own sorted entry, so the two stay
            // together in depth order. Opaque objects have theirs in the separate outlines list,
            // checked in the other branch.
            ASSERT_EQ(f.transparent[0].outline.instances.size(), 1u) << what;
            EXPECT_EQ(f.transparent[0].outline.instances[0].color, Color(1, 1, 0, c.outlineAlpha)) << what;
            EXPECT_FLOAT_EQ(f.transparent[0].outline.instances[0].params.x, c.width) << what;
            // Its depth first, so it looks solid while it fades: sky, depth, outline, body.
            EXPECT_TRUE(f.transparent[0].body.depthPrepass) << what;
            EXPECT_EQ(f.DrawCalls(), 4) << what;
        } else {
            ASSERT_EQ(f.opaque.size(), 1u) << what;  // fully opaque outline objects batch as opaque
            EXPECT_TRUE(f.transparent.empty()) << what;
            ASSERT_EQ(f.outlines.size(), c.outline ? 1u : 0u) << what;
            if (c.outline) {
                EXPECT_TRUE(f.outlines[0].outline);
                EXPECT_FLOAT_EQ(f.outlines[0].instances[0].params.x, c.width) << what;
            }
        }
    }
    // A shader that is see-through by name stays see-through all over.
    TearDown();
    SetUp();
    Prop("Cube", {0, 0, 5}, Mat("Unlit/Transparent", Color(1.f, 1.f, 1.f, 0.4f)));
    const DrawList& glass = Frame();
    ASSERT_EQ(glass.transparent.size(), 1u);
    EXPECT_FALSE(glass.transparent[0].body.depthPrepass);
}

// One segment between two points gives two triangles, so six vertices. Widths are the end width
// times the multiplier: 0.2 * 2 = 0.4 at the start and 0.6 * 2 = 1.2 at the end.
TEST_F(RenderFrame, LineRibbonCarriesWidthAndScrolledTexture) {
    SceneObject* o = world_->CreateObject("Beam");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, -2, 5});
    line->SetPosition(1, {0, -2, 15});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->widthMultiplier = 2.f;
    line->color = Color(1, 0.5f, 0.5f, 1);
    auto mat = Mat("Unlit/Glow", Color(0.5f, 1, 1, 1));
    mat->mainTexture = "Beam";
    mat->mainTextureScale = {3.f, 1.f};
    mat->mainTextureOffset = {-0.25f, 0.f};
    line->SetSharedMaterials({mat});
    const DrawList& f = Frame();
    ASSERT_EQ(f.transparent.size(), 1u);
    const FxDraw& d = f.transparent[0].fx;
    EXPECT_EQ(d.texture, "Beam");
    EXPECT_EQ(d.blend, BlendMode::Additive);
    ASSERT_EQ(d.count, 6);
    const FxVertex* v = &f.fxVertices[static_cast<size_t>(d.first)];
    // Corners: start left, start right, end right, ... (see the ribbon layout).
    EXPECT_NEAR(glm::length(v[0].position - v[1].position), 0.4f, 1e-5f);
    EXPECT_NEAR(glm::length(v[2].position - v[5].position), 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(v[0].uv.x, -0.25f);
    // Texture u is the position along the line times the scale plus the offset: 0 * 3 - 0.25 =
    // -0.25 at the start, 1 * 3 - 0.25 = 2.75 at the end.
    EXPECT_FLOAT_EQ(v[2].uv.x, 2.75f);
    // The line colour times the material colour, channel by channel: (1 * 0.5, 0.5 * 1, 0.5 * 1,
    // 1).
    EXPECT_EQ(v[0].color, Color(0.5f, 0.5f, 0.5f, 1));
    // The ribbon faces the camera: its width runs across the view.
    EXPECT_NEAR(std::abs((v[1].position - v[0].position).x), 0.4f, 1e-5f);
}

// The three objects are created nearest first, at z = 8, 20 and 30, so the expected order of text,
// particles, sprite can come only from sorting by depth. Each quad takes six vertices.
TEST_F(RenderFrame, SpritesParticlesAndTextBecomeTexturedQuads) {
    SceneObject* s = world_->CreateObject("Spark");
    s->transform().SetPosition({0, 0, 8});
    auto* sprite = s->AddComponent<SpriteRenderer>();
    sprite->sprite = "Glow";
    sprite->size = {2.f, 1.f};
    sprite->billboard = true;

    SceneObject* p = world_->CreateObject("Burst");
    p->transform().SetPosition({0, 0, 20});
    auto* ps = p->AddComponent<ParticleSystem>();
    ps->burstCount = 5;
    ps->Play();

    SceneObject* t = world_->CreateObject("Label");
    t->transform().SetPosition({0, 0, 30});
    t->AddComponent<TextMesh>()->text = "A B";

    const DrawList& f = Frame();
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_EQ(f.transparent[0].fx.texture, FrameBuilder::kFontTexture);
    EXPECT_EQ(f.transparent[0].fx.count, 12);  // two glyphs; the space draws nothing
    EXPECT_EQ(f.transparent[1].fx.texture, FrameBuilder::kParticleTexture);
    EXPECT_EQ(f.transparent[1].fx.count, 5 * 6);
    EXPECT_EQ(f.transparent[2].fx.texture, "Glow");
    const FxVertex* v = &f.fxVertices[static_cast<size_t>(f.transparent[2].fx.first)];
    // Corner 0 to corner 1 runs along the width and corner 1 to corner 2 up the height, so a size
    // of 2 by 1 reads back directly.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 2.f, 1e-5f);
    EXPECT_NEAR(v[2].position.y - v[1].position.y, 1.f, 1e-5f);
}

TEST_F(RenderFrame, UiFollowsSortingOrderAnchorsAndGroupAlpha) {
    // The scale depends on the pixel ratio as well as the size, so it is set here before any
    // expected position is worked out.
    Screen::SetPixelRatio(1.f);
    const float s = 400.f / UIElement::kLayoutHeight;  // units shrink to fit the short screen
    ASSERT_FLOAT_EQ(UIElement::Scale(), s);
    SceneObject* canvas = world_->CreateObject("Canvas");
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;

    auto* top = world_->CreateObject("Top", canvas)->AddComponent<UIImage>();
    top->sortingOrder = 5;
    top->color = Color(1, 0, 0, 1);
    auto* bar = world_->CreateObject("Bar", canvas)->AddComponent<UIImage>();
    bar->anchorMin = {0.f, 1.f};
    bar->anchorMax = {1.f, 1.f};
    bar->offsetMin = {10.f, -50.f};
    bar->offsetMax = {-10.f, 0.f};
    bar->color = Color(0, 0, 1, 0.8f);
    auto* gone = world_->CreateObject("Clear", canvas)->AddComponent<UIImage>();
    gone->color = Color(0, 0, 0, 0);
    auto* label = world_->CreateObject("Label", canvas)->AddComponent<UIText>();
    label->text = "HI";
    label->sortingOrder = 1;

    const DrawList& f = Frame();
    ASSERT_EQ(f.ui.size(), 3u);  // bar, label, top: the clear image draws nothing
    EXPECT_EQ(f.ui[1].texture, FrameBuilder::kFontTexture);
    EXPECT_EQ(f.ui[1].count, 12);
    const FxVertex* barV = &f.uiVertices[static_cast<size_t>(f.ui[0].first)];
    EXPECT_NEAR(barV[0].position.x, 10.f * s, 1e-4f);  // bottom left
    // UI y grows upwards, so the top edge is at 400. With a scale of 400 / 780, about 0.513, the
    // bar's lower edge is 50 units below that, near 374.4.
    EXPECT_NEAR(barV[0].position.y, 400.f - 50.f * s, 1e-4f);
    EXPECT_NEAR(barV[2].position.x, 200.f - 10.f * s, 1e-4f);  // top right
    EXPECT_NEAR(barV[2].position.y, 400.f, 1e-4f);
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(barV[0].color.a, 0.4f);
    const FxVertex* topV = &f.uiVertices[static_cast<size_t>(f.ui[2].first)];
    EXPECT_EQ(Vector2(topV[2].position), Vector2(200, 400));  // the default rect covers the screen
    EXPECT_FLOAT_EQ(topV[0].color.a, 0.5f);

    group->alpha = 0.f;
    // A group alpha of 0 drops its children from the list altogether, just as the clear image was
    // dropped, instead of leaving invisible draws.
    EXPECT_TRUE(Frame().ui.empty());
}

// Layout units are the screen's points (CSS pixels), so the HUD is the same size to the
// eye at any density; a screen short of the 360 x 780 layout in either direction
// shrinks them all alike, and a bigger one never stretches them.
TEST_F(RenderFrame, UiUnitsArePointsShrunkOnlyToFitTheScreen) {
    struct Case {
        int width, height;
        float ratio, scale;
    };
    // The expected scale is the ratio times the smallest of 1, points wide / 360 and points high /
    // 780. For 320 x 568 at ratio 2 the screen is 160 x 284 points; 284 / 780 = 0.364 is below 160
    // / 360 = 0.444, so height decides and the scale is about 0.728.
    const Case cases[] = {
        {360, 780, 1.f, 1.f},      {720, 1560, 2.f, 2.f},          {1080, 2340, 3.f, 3.f},
        {1082, 2402, 2.625f, 2.625f},                              // a taller phone: no growth
        {1280, 720, 1.f, 720.f / 780.f},                           // a landscape window
        {320, 568, 2.f, 2.f * (284.f / 780.f)},                    // a small old phone
    };
    SceneObject* canvas = world_->CreateObject("Canvas");
    auto* bar = world_->CreateObject("Bar", canvas)->AddComponent<UIImage>();
    bar->anchorMin = {0.f, 1.f};
    bar->anchorMax = {1.f, 1.f};
    bar->offsetMin = {0.f, -110.f};
    auto* label = world_->CreateObject("Label", canvas)->AddComponent<UIText>();
    label->text = "I";
    label->fontSize = 32.f;
    label->anchorMin = label->anchorMax = {0.5f, 0.5f};
    label->offsetMin = {-100.f, -40.f};
    label->offsetMax = {100.f, 40.f};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetPixelRatio(c.ratio);
        EXPECT_NEAR(UIElement::Scale(), c.scale, 1e-5f) << c.width << "x" << c.height;
        // Read before Frame() runs for this size, so the rectangle has to follow the screen at
        // once and not wait for a frame. The same objects serve all the cases.
        const Rect r = bar->ScreenRect();
        EXPECT_NEAR(r.height, 110.f * c.scale, 1e-3f);
        EXPECT_NEAR(r.yMax(), static_cast<float>(c.height), 1e-3f);
        const DrawList& f = Frame();
        ASSERT_EQ(f.ui.size(), 2u);
        const FxVertex* glyph = &f.uiVertices[static_cast<size_t>(f.ui[1].first)];
        // Corners 0 and 2 are opposite ones, so their y difference is the glyph's full height: 28
        // units here, or 84 pixels at scale 3.
        EXPECT_NEAR(glyph[2].position.y - glyph[0].position.y, 32.f * 7.f / 8.f * c.scale, 1e-3f);  // glyphs are 7/8 of the size
    }
}
