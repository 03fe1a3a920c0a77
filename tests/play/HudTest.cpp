#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/enemies/EnemyManager.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/hud/HudBanner.h"
#include "game/hud/HudHint.h"
#include "game/hud/HudLevel.h"
#include "game/hud/HudAim.h"
#include "game/hud/HudGuide.h"
#include "game/hud/HudMarks.h"
#include "game/hud/PlayFeedback.h"
#include "game/islands/IslandCheck.h"
#include "game/islands/IslandManager.h"
#include "game/player/BeamCast.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerManager.h"

using namespace engine;

namespace hud_test {

template <class T>
T* Find(World& world) {
    return play_stage::FindInWorld<T>(world);
}

std::string TextOf(Component* c, const char* child) {
    SceneObject* o = c ? c->gameObject().FindChild(child) : nullptr;
    auto* t = o ? o->GetComponent<UIText>() : nullptr;
    return t ? t->text : "<none>";
}

float AlphaOf(Component* c) {
    auto* g = c ? c->GetComponent<CanvasGroup>() : nullptr;
    return g ? g->alpha : -1.f;
}

// Nobody touches level 1: the title names the level from the language file, the lesson
// shows once the hand takes input and waits there, and the failure puts up its banner.
TEST(HudTest, IdleLevelOneShowsTheLessonThenTheFailure) {
    auto world = play_stage::GameWorld(1);
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return Find<game::HudLevel>(*world) != nullptr; }, 120));
    world->RunFrame();
    auto* level = Find<game::HudLevel>(*world);
    EXPECT_EQ(TextOf(level, "Title"), "LEVEL 1");
    // One dot per island of the level; the rest hidden.
    SceneObject* dots = level->gameObject().FindChild("Islands");
    ASSERT_NE(dots, nullptr);
    int shown = 0;
    for (SceneObject* d : dots->children()) shown += d->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(game::GameManager::Instance->Islands.size()));

    auto* hint = Find<game::HudHint>(*world);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(AlphaOf(hint), 0.f);
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return hint->stage() == game::HudHint::Stage::Hold; }, 60 * 5));
    // The lesson is up within the first fight's opening seconds.
    play_stage::RunUntil(*world, [] { return false; }, 30);
    EXPECT_EQ(TextOf(hint, "Text"), "HOLD TO LIFT");
    EXPECT_GT(AlphaOf(hint), 0.9f);

    auto* banner = Find<game::HudBanner>(*world);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(play_stage::RunUntil(*world, [] { return game::Fast::GameFailed(); }, 60 * 60));
    play_stage::RunUntil(*world, [] { return false; }, 20);
    EXPECT_EQ(banner->shown(), game::HudBanner::Shown::Failed);
    EXPECT_EQ(TextOf(banner, "Text"), "LEVEL FAILED");
    EXPECT_GT(AlphaOf(banner), 0.9f);
    // The runner falls back where it stood; the music and the ambience play on.
    const game::PlayerBody* body = game::GameManager::Instance->Player->Body();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->fallen());
    play_stage::RunUntil(*world, [] { return false; }, 30);  // the fall takes about half a second
    const float tilt = body->transform().localEulerAngles().x;
    EXPECT_LT(tilt > 180.f ? tilt - 360.f : tilt, -60.f);
    std::vector<std::string> loops;
    for (const auto& l : dynamic_cast<NullAudioBackend*>(AudioBackend::Current())->Loops()) loops.push_back(l.clip);
    EXPECT_EQ(loops, (std::vector<std::string>{"music", "ambience"}));
    world->Shutdown();
}

// The built-in player clears level 1: the lesson steps to the throw and ends once the
// first lifted thing is flung, and the level ends on "LEVEL PASSED" before the fade.
TEST(HudTest, ClearedLevelOneEndsTheLessonAndPasses) {
    auto world = play_stage::GameWorld(1);
    world->SetInputSource(std::make_unique<game::AutoPlayer>());
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return Find<game::HudHint>(*world) != nullptr; }, 120));
    auto* hint = Find<game::HudHint>(*world);
    bool sawRelease = false;
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] {
        sawRelease = sawRelease || hint->stage() == game::HudHint::Stage::Release;
        return hint->stage() == game::HudHint::Stage::Done;
    }, 60 * 30));
    EXPECT_TRUE(sawRelease);

    auto* banner = Find<game::HudBanner>(*world);
    bool perfect = false;
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] {
        perfect = perfect || banner->shown() == game::HudBanner::Shown::Perfect;
        return banner->shown() == game::HudBanner::Shown::Passed;
    }, 60 * 90));
    // Shown while the level still plays out its last seconds, before the fade; the
    // waves before the last one were each cleared with a "PERFECT".
    EXPECT_TRUE(game::Fast::GamePlaying());
    EXPECT_TRUE(perfect);
    EXPECT_EQ(TextOf(banner, "Text"), "LEVEL PASSED");
    world->Shutdown();
}

// Level 1 played to its end: every knock-down and the fortress's fall are heard and
// seen, and the beam, the lifts and the throws each have their sound.
TEST(HudTest, KnockDownsCollapseAndThrowsAreHeardAndSeen) {
    auto world = play_stage::GameWorld(1);
    world->SetInputSource(std::make_unique<game::AutoPlayer>());
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return Find<game::PlayFeedback>(*world) != nullptr; }, 120));
    auto* feedback = Find<game::PlayFeedback>(*world);
    int enemies = 0;
    for (SceneObject* root : world->RootObjects()) {
        std::vector<game::EnemyManager*> found;
        root->GetComponentsInChildren(found);
        enemies += static_cast<int>(found.size());
    }
    bool dust = false, confetti = false;
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] {
        auto playing = [&](const char* child) {
            SceneObject* o = feedback->gameObject().FindChild(child);
            auto* p = o ? o->GetComponent<ParticleSystem>() : nullptr;
            return p && p->isPlaying();
        };
        dust = dust || playing("Dust");
        confetti = confetti || playing("Confetti");
        return game::Fast::GameFinished();
    }, 60 * 90));
    EXPECT_EQ(feedback->knockdowns(), enemies);
    EXPECT_EQ(feedback->collapses(), static_cast<int>(game::GameManager::Instance->Islands.size()));
    EXPECT_GT(feedback->lifts(), 0);
    EXPECT_GT(feedback->throws(), 0);
    EXPECT_TRUE(dust);
    EXPECT_TRUE(confetti);
    std::map<std::string, int> heard;
    for (const auto& p : dynamic_cast<NullAudioBackend*>(AudioBackend::Current())->Plays()) ++heard[p.clip];
    for (const char* clip : {"knock", "crash", "gather", "capture", "rush", "hit"}) EXPECT_GT(heard[clip], 0) << clip;
    // Every throw is heard, and things flung strike something.
    EXPECT_EQ(heard["rush"], feedback->throws());
    EXPECT_GT(feedback->hits(), 0);
    // The knock of a strike is as loud as the blow was hard.
    float softest = 1e9f, loudest = 0.f;
    for (const auto& p : dynamic_cast<NullAudioBackend*>(AudioBackend::Current())->Plays())
        if (p.clip == "hit") {
            softest = std::min(softest, p.volume);
            loudest = std::max(loudest, p.volume);
        }
    EXPECT_LT(softest * 1.5f, loudest);
    world->Shutdown();
}

// The built-in player, until told to stop: then it lifts its finger and does nothing.
class Quitter : public InputSource {
public:
    void Poll(std::vector<PointerEvent>& out) override {
        if (!quit) {
            player.Poll(out);
            for (const PointerEvent& e : out) last = e;
        } else if (last.type != PointerEvent::Type::Up) {
            last.type = PointerEvent::Type::Up;
            out.push_back(last);
        }
    }
    game::AutoPlayer player;
    PointerEvent last{PointerEvent::Type::Up, 0, {0.f, 0.f}};
    bool quit = false;
};

// Level 1's last island: once its enemies are down and its wall still holds the way, the
// screen says to break it, marks a chunk of it and shows how much must still fall; a
// player who then does nothing is told again, after the quiet spell, what to do.
TEST(HudTest, WhenOnlyTheWallIsLeftTheScreenSaysSoAndSaysItAgain) {
    auto world = play_stage::GameWorld(1);
    auto source = std::make_unique<Quitter>();
    Quitter* quitter = source.get();
    world->SetInputSource(std::move(source));
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return Find<game::HudGuide>(*world) != nullptr; }, 120));
    auto* guide = Find<game::HudGuide>(*world);
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return guide->saying() == game::HudGuide::Say::Wall; }, 60 * 60));
    auto* island = game::GameManager::Instance->CurrentIsland();
    const auto* check = island->GetComponent<game::IslandCheck>();
    EXPECT_TRUE(check->OnlyFortressLeft());
    quitter->quit = true;
    play_stage::RunUntil(*world, [] { return false; }, 30);
    SceneObject* text = guide->gameObject().FindChild("Text");
    EXPECT_EQ(TextOf(text->GetComponent<CanvasGroup>(), "Words"), "BREAK THE WALL!");
    EXPECT_GT(AlphaOf(text->GetComponent<CanvasGroup>()), 0.9f);
    EXPECT_TRUE(guide->marking());
    EXPECT_GT(guide->meterShare(), 0.f);
    EXPECT_LE(guide->meterShare(), 1.f);
    // The first word fades; after the quiet spell the hint comes back.
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return guide->saying() == game::HudGuide::Say::Nothing; }, 60 * 5));
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return guide->saying() == game::HudGuide::Say::WallThrow; },
                                     static_cast<int>(60 * (guide->quietTime + 1.f))));
    EXPECT_EQ(TextOf(text->GetComponent<CanvasGroup>(), "Words"), "LIFT SOMETHING, THROW IT AT THE MARK");
    EXPECT_TRUE(guide->marking());
    world->Shutdown();
}

// Nobody touches level 1: the first fight opens with the aim on the nearest pikeman, not
// where the hand last pointed, and the aim mark stands where the beam would end.
TEST(HudTest, AFightOpensAimedAtAnEnemyWithTheAimMarkOnIt) {
    auto world = play_stage::GameWorld(1);
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    const game::HandManager* hand = nullptr;
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] {
        game::GameManager* gm = game::GameManager::Instance;
        hand = gm && gm->Player ? gm->Player->Hand() : nullptr;
        return hand && hand->IsActive;
    }, 60 * 10));
    play_stage::RunUntil(*world, [] { return false; }, 20);
    auto* island = game::GameManager::Instance->CurrentIsland();
    float nearest = 1e9f;
    for (const auto& e : island->EnemiesWaves[0]) nearest = std::min(nearest, glm::distance(hand->beam->AimEnd(), e->BodyPosition()));
    EXPECT_LT(nearest, 1.5f);
    EXPECT_TRUE(hand->beam->AimHit());

    auto* aim = Find<game::HudAim>(*world);
    ASSERT_NE(aim, nullptr);
    EXPECT_GT(AlphaOf(aim), 0.9f);
    const auto at = game::ScreenFraction(hand->beam->AimEnd());
    ASSERT_TRUE(at.has_value());
    const auto* tick = aim->gameObject().FindChild("Mark")->FindChild("Tick.R")->GetComponent<UIImage>();
    EXPECT_NEAR(tick->anchorMin.x, at->x, 0.01f);
    EXPECT_NEAR(tick->anchorMin.y, at->y, 0.01f);
    world->Shutdown();
}

} // namespace hud_test
