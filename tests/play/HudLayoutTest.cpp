#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "engine/input/Input.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "game/core/Fast.h"
#include "game/hud/HudHint.h"
#include "game/hud/HudLevel.h"
#include "game/player/PlayerManager.h"

using namespace engine;

namespace hud_layout_test {

template <class T>
T* Find(World& world) {
    return play_stage::FindInWorld<T>(world);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The player on screen: every mesh under its object (the runner and the hand), by
// the corners of their boxes.
Rect PlayerOnScreen(const game::PlayerManager& player) {
    const Camera* cam = Camera::main();
    Vector2 lo(1e9f), hi(-1e9f);
    std::vector<MeshRenderer*> meshes;
    player.gameObject().GetComponentsInChildren<MeshRenderer>(meshes, false);
    for (const MeshRenderer* r : meshes) {
        const Bounds b = r->bounds();
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                                 (i & 4) ? b.max().z : b.min().z);
            const Vector3 s = cam->WorldToScreenPoint(corner);
            lo = glm::min(lo, Vector2(s));
            hi = glm::max(hi, Vector2(s));
        }
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// Where a text's glyphs land, and on how many lines.
struct TextOnScreen {
    Rect box;
    int lines = 0;
};
TextOnScreen Glyphs(const UIText& t) {
    const auto glyphs = BitmapFont::Layout(t.text, t.fontSize * UIElement::Scale(), t.ScreenRect(), t.alignment);
    TextOnScreen out;
    if (glyphs.empty()) return out;
    Vector2 lo(1e9f), hi(-1e9f);
    std::vector<float> rows;
    for (const auto& g : glyphs) {
        lo = glm::min(lo, Vector2(g.quad.xMin(), g.quad.yMin()));
        hi = glm::max(hi, Vector2(g.quad.xMax(), g.quad.yMax()));
        if (std::none_of(rows.begin(), rows.end(), [&](float y) { return std::abs(y - g.quad.yMin()) < 0.5f; }))
            rows.push_back(g.quad.yMin());
    }
    out.box = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    out.lines = static_cast<int>(rows.size());
    return out;
}

// Level 1's first fight with the lesson up, seen on phones of every density, desktop
// windows upright and on their side, and a small old phone: the top bar is 110 points
// tall wherever the screen has room for the layout (the same size to the eye at 1, 2
// and 3 pixels a point), smaller alike where it has not; the title and the lesson keep
// to one line inside the screen, and neither they nor the bar cover the player.
TEST(HudLayoutTest, TheShippedHudIsOnePointSizeEverywhereAndClearOfThePlayer) {
    auto world = play_stage::GameWorld(1);
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] {
        auto* hint = Find<game::HudHint>(*world);
        return hint && hint->stage() == game::HudHint::Stage::Hold;
    }, 60 * 30));
    play_stage::RunUntil(*world, [] { return false; }, 30);  // the lesson fades in
    const game::PlayerManager* player = game::Fast::player();
    ASSERT_NE(player, nullptr);
    const game::HudLevel* level = Find<game::HudLevel>(*world);
    ASSERT_NE(level, nullptr);
    SceneObject* hud = level->gameObject().parent();
    SceneObject* bar = hud ? hud->FindChild("TopBar") : nullptr;
    SceneObject* title = level->gameObject().FindChild("Title");
    SceneObject* lesson = Find<game::HudHint>(*world)->gameObject().FindChild("Text");
    ASSERT_TRUE(bar && title && lesson);
    const UIImage* barImage = bar->GetComponent<UIImage>();
    const UIText* titleText = title->GetComponent<UIText>();
    const UIText* lessonText = lesson->GetComponent<UIText>();
    ASSERT_TRUE(barImage && titleText && lessonText);
    ASSERT_EQ(lessonText->text, "HOLD TO LIFT");

    struct Case {
        const char* what;
        int width, height;
        float ratio;
        float barPoints;  // the bar's height in points
    };
    const float shrunk = 110.f * 720.f / 780.f;
    const Case cases[] = {
        {"phone at 1", 360, 780, 1.f, 110.f},
        {"phone at 2", 720, 1560, 2.f, 110.f},
        {"phone at 3", 1080, 2340, 3.f, 110.f},
        {"taller phone at 2.625", 1082, 2402, 2.625f, 110.f},
        {"desktop window", 415, 900, 1.f, 110.f},
        {"landscape window", 1280, 720, 1.f, shrunk},
        {"landscape window at 2", 2560, 1440, 2.f, shrunk},
        {"square window", 800, 800, 1.f, 110.f},
        {"small old phone", 640, 1136, 2.f, 110.f * 568.f / 780.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.width, c.height);
        Screen::SetPixelRatio(c.ratio);
        const Rect barRect = barImage->ScreenRect();
        EXPECT_NEAR(barRect.height / c.ratio, c.barPoints, 0.01f);
        const Rect who = PlayerOnScreen(*player);
        ASSERT_GT(who.width, 1.f);
        EXPECT_FALSE(Overlap(barRect, who)) << "bar bottom " << barRect.yMin() << ", player top " << who.yMax();
        const Rect screen(0.f, 0.f, static_cast<float>(c.width), static_cast<float>(c.height));
        for (const UIText* t : {titleText, lessonText}) {
            const TextOnScreen g = Glyphs(*t);
            EXPECT_EQ(g.lines, 1) << t->text;
            EXPECT_TRUE(g.box.xMin() >= 0.f && g.box.xMax() <= screen.width) << t->text;
            EXPECT_FALSE(Overlap(g.box, who)) << t->text << ": text " << g.box.yMin() << ".." << g.box.yMax()
                                              << ", player " << who.yMin() << ".." << who.yMax();
        }
    }
    world->Shutdown();
}

} // namespace hud_layout_test
