#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "engine/render/gl/GlRenderer.h"

using namespace engine;

namespace {

// Real GL frames through SDL's offscreen driver; skipped where no GL 3.3 context can
// be made. The camera sits at the origin looking along +z at a plain blue sky.
class RenderGl : public ::testing::Test {
protected:
    // A skip or a failed assertion in here keeps the test body from running, but gtest still calls
    // TearDown, which therefore has to cope with a null platform_ and world_.
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's driver, loaded and unloaded with dlopen, leaves the sanitizer runtime's
        // own allocations behind, which its leak checker reports; the release suite runs
        // these frames.
        GTEST_SKIP() << "real GL frames are checked in the release build";
#endif
        PlatformOptions o;
        o.video = PlatformOptions::Video::Offscreen;
        o.audio = o.haptics = false;
        // The pixel coordinates in the tests rest on this size: (32, 48) is the middle of 64 x 96.
        o.width = 64;
        o.height = 96;
        o.samples = 1;
        std::string error;
        platform_ = Platform::Create(o, &error);
        if (!platform_) GTEST_SKIP() << "no offscreen GL context here: " << error;
        world_ = testing_support::MakeWorld();
        ASSERT_TRUE(platform_->Attach(*world_, &error)) << error;
        camera_ = world_->CreateObject("Camera")->AddComponent<Camera>();
        // Equal top and bottom colours make the expected sky the same at any row, so blends over
        // it can be written as plain numbers.
        camera_->skyTop = camera_->skyBottom = Color(0.f, 0.f, 1.f, 1.f);
    }
    // The world goes first because it is attached to the platform. Screen's size is static and
    // outlives the fixture, so it is set to 1080 x 2340 for whatever test runs next in this
    // process.
    void TearDown() override {
        world_.reset();
        platform_.reset();
        Screen::SetSize(1080, 2340);
    }
    // Each call makes its own Material, so two boxes with equal colours share values but not a
    // pointer. No mesh is chosen: the tests rely on the renderer's default, a box one unit wide
    // (at z 5 its near face is at 4.5).
    SceneObject* Box(const Vector3& pos, const Color& c, const std::string& shader = "Unlit/Color") {
        SceneObject* o = world_->CreateObject("Box");
        o->transform().SetPosition(pos);
        auto m = std::make_shared<Material>();
        m->shader = shader;
        m->color = c;
        o->AddComponent<MeshRenderer>()->SetSharedMaterials({m});
        return o;
    }
    // RGB of the last frame at (x, y), y counted from the top.
    Vector3 Pixel(int x, int y) const {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        // -1 lies outside the 0..1 range of a real channel, so an unreadable frame fails the
        // comparison instead of passing for black.
        if (!platform_->ReadFrame(px, w, h)) return Vector3(-1.f);
        // Four bytes per pixel, rows of w pixels: at w = 64, (32, 48) starts at byte (48 * 64 +
        // 32) * 4 = 12416.
        const uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
        return Vector3(p[0], p[1], p[2]) / 255.f;
    }

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<World> world_;
    // Owned by the world, so it dangles once world_ is reset.
    Camera* camera_ = nullptr;
};

// 0.02 is about five steps of 255, enough for a half blend that lands on 127 or 128.
void ExpectColour(const Vector3& got, const Vector3& want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.02f) << where;
    EXPECT_NEAR(got.g, want.g, 0.02f) << where;
    EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

} // namespace

TEST_F(RenderGl, AnUnlitBoxAheadFillsTheMiddleOverTheSky) {
    Box({0, 0, 3}, Color(1.f, 0.f, 0.f, 1.f));
    world_->RunFrame();
    ExpectColour(Pixel(32, 48), {1, 0, 0}, "centre");
    ExpectColour(Pixel(1, 1), {0, 0, 1}, "corner");
    GlRenderer* r = platform_->renderer();
    ASSERT_NE(r, nullptr);
    // The draws the renderer issued must match the number the built frame says it needs.
    EXPECT_EQ(r->LastStats().drawCalls, r->LastFrame().DrawCalls());
}

TEST_F(RenderGl, TheNearerBoxWinsAndAHalfClearImageBlendsOverIt) {
    Box({0, 0, 6}, Color(0.f, 1.f, 0.f, 1.f));
    Box({0, 0, 3}, Color(1.f, 0.f, 0.f, 1.f));  // drawn in the same batch, nearer
    world_->RunFrame();
    ExpectColour(Pixel(32, 48), {1, 0, 0}, "depth");

    auto* fade = world_->CreateObject("Fade")->AddComponent<UIImage>();
    // Half white over red gives 0.5 * (1,1,1) + 0.5 * (1,0,0) = (1, 0.5, 0.5), and over blue (0.5,
    // 0.5, 1). No size is set, yet the corner is tinted too: the image covers the screen by
    // default.
    fade->color = Color(1.f, 1.f, 1.f, 0.5f);
    world_->RunFrame();
    ExpectColour(Pixel(32, 48), {1, 0.5f, 0.5f}, "fade over the box");
    ExpectColour(Pixel(1, 1), {0.5f, 0.5f, 1}, "fade over the sky");
}

TEST_F(RenderGl, DrawCallsStayFlatAsIdenticalPropsMultiply) {
    auto place = [&](int n) {
        // Rows of ten: i = 23 lands at x = 3 - 5 = -2, y = 2 - 5 = -3.
        for (int i = 0; i < n; ++i) Box({static_cast<float>(i % 10) - 5.f, static_cast<float>(i / 10) - 5.f, 20.f},
                                        Color(0.8f, 0.6f, 0.3f, 1.f), "Toon/Lit");
    };
    place(10);
    world_->RunFrame();
    // Measured, not fixed, so the test does not depend on how many passes the shader or the sky
    // takes.
    const int at10 = platform_->renderer()->LastStats().drawCalls;
    // Counting starts at 0 again, so the first ten boxes coincide with the earlier ten. All 200
    // still count as instances.
    place(190);
    world_->RunFrame();
    EXPECT_EQ(platform_->renderer()->LastStats().drawCalls, at10);
    EXPECT_EQ(platform_->renderer()->LastStats().meshInstances, 200);
}

TEST_F(RenderGl, ScreenshotsAreWrittenAsPng) {
    const testing_support::TempDir tmp("skybeam-gl");
    const auto path = tmp / "shot.png";
    std::string error;
    EXPECT_FALSE(platform_->SaveScreenshot(path, &error));  // nothing drawn yet
    world_->RunFrame();
    ASSERT_TRUE(platform_->SaveScreenshot(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG begins with a non-ASCII byte followed by the letters "PNG", hence the offset of one.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_FALSE(platform_->SaveScreenshot("/nonexistent-dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

// A lost context (a browser may take the GPU back at any time) comes back empty: here
// every GL object of the context is deleted behind the renderer's back, and after the
// restore the frame is drawn exactly as before, meshes, textures, text and all.
TEST_F(RenderGl, AfterALostContextEveryResourceIsMadeAgain) {
    Box({0.f, 0.f, 4.f}, Color(1.f, 0.f, 0.f, 1.f));
    Box({0.6f, 0.3f, 3.f}, Color(0.f, 1.f, 0.f, 0.5f), "Transparent/Diffuse");
    SceneObject* glow = world_->CreateObject("Glow");
    glow->transform().SetPosition({-0.5f, 0.4f, 3.f});
    auto* sprite = glow->AddComponent<SpriteRenderer>();
    sprite->sprite = "Glow";
    sprite->size = Vector2(1.f);
    auto* label = world_->CreateObject("Label")->AddComponent<UIText>();
    label->text = "LOST";
    label->fontSize = 14.f;
    world_->RunFrame();
    std::vector<uint8_t> before, after;
    int w = 0, h = 0;
    ASSERT_TRUE(platform_->ReadFrame(before, w, h));

    auto forgetAll = [] {
        for (GLuint id = 1; id < 4096; ++id) {
            if (glIsBuffer(id)) glDeleteBuffers(1, &id);
            if (glIsVertexArray(id)) glDeleteVertexArrays(1, &id);
            if (glIsTexture(id)) glDeleteTextures(1, &id);
            if (glIsFramebuffer(id)) glDeleteFramebuffers(1, &id);
            if (glIsRenderbuffer(id)) glDeleteRenderbuffers(1, &id);
            if (glIsProgram(id)) glDeleteProgram(id);
            if (glIsShader(id)) glDeleteShader(id);
        }
    };
    forgetAll();
    platform_->RestoreGraphics();
    world_->RunFrame();
    ASSERT_TRUE(platform_->ReadFrame(after, w, h));
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderGl, AFadedSolidShowsOnlyItsNearSideAndNotItsOutlineHull) {
    // A charging prop: the outline shader, main colour half faded, a wide outline. The
    // middle must be the body over the sky, not over the outline's far side.
    SceneObject* box = Box({0, 0, 3}, Color(1.f, 0.f, 0.f, 0.5f), FrameBuilder::kOutlineShader);
    // The material Box made for this object alone, so the edits below reach nothing else.
    Material* m = box->GetComponent<MeshRenderer>()->sharedMaterial();
    m->SetColor("_OtlColor", Color(1.f, 1.f, 1.f, 1.f));
    m->SetFloat("_OtlWidth", 0.3f);
    world_->RunFrame();
    // 0.5 * red + 0.5 * blue. A white hull showing through would give (1, 0.5, 0.5) instead.
    ExpectColour(Pixel(32, 48), {0.5f, 0.f, 0.5f}, "half faded body over the sky");
    ASSERT_EQ(platform_->renderer()->LastFrame().transparent.size(), 1u);
    EXPECT_EQ(platform_->renderer()->LastStats().drawCalls, platform_->renderer()->LastFrame().DrawCalls());
}

TEST_F(RenderGl, ASoftSpriteFadesWhereItMeetsTheSceneBehindIt) {
    Box({0, 0, 5}, Color(1.f, 0.f, 0.f, 1.f));  // its near face is 4.5 away
    SceneObject* o = world_->CreateObject("Glow");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->billboard = true;
    sprite->size = Vector2(0.5f);
    sprite->color = Color(0.f, 1.f, 0.f, 1.f);
    auto mat = std::make_shared<Material>();
    mat->shader = "Sprites/Default";
    sprite->SetSharedMaterials({mat});
    struct Case {
        const char* what;
        float z, softness;
        Vector3 want;
    };
    // Opacity grows with the gap to the surface behind, divided by the softness. At z 4.4 the gap
    // is 4.5 - 4.4 = 0.1, so softness 1 leaves a tenth of green over nine tenths of red. At z 3
    // the gap is 1.5, past the softness, so the sprite is full green; softness 0 turns the fade
    // off.
    for (const Case& c : {Case{"hard, touching", 4.4f, 0.f, {0, 1, 0}},
                          Case{"soft, a tenth of its distance in front", 4.4f, 1.f, {0.9f, 0.1f, 0}},
                          Case{"soft, well in front", 3.f, 1.f, {0, 1, 0}}}) {
        o->transform().SetPosition({0, 0, c.z});
        // The sprite keeps the same material throughout, so a frame has to pick up the value as
        // edited here.
        mat->SetFloat("_SoftDistance", c.softness);
        world_->RunFrame();
        ExpectColour(Pixel(32, 48), c.want, c.what);
    }
}
