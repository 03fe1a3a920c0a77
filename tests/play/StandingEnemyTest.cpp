#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "ShippedLevel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/PikemanAttack.h"
#include "game/enemies/PikemanManager.h"
#include "game/islands/PropManager.h"

using namespace engine;

namespace standing_enemy_test {

using StandingEnemyTest = shipped_level::ShippedLevel;

// Level 1: the pikeman of the first wave runs at the character straight through the
// level's rock. It stays upright on its feet all the way and fails the level.
TEST_F(StandingEnemyTest, AChargingPikemanRunsThroughTheRockUpright) {
    Play(1);
    game::PikemanManager* pikeman = Item<game::PikemanManager>("Pikeman_1_1");
    game::PropManager* rock = Item<game::PropManager>("Rock_2");
    ASSERT_TRUE(pikeman && rock);
    ASSERT_TRUE(pikeman->OnAttack);
    SceneObject* pelvis = pikeman->gameObject().Find("Body/pelvis");
    ASSERT_NE(pelvis, nullptr);
    const float standing = pelvis->transform().position().y - ground;
    const Vector3 rockAt = rock->Position();

    float nearest = 1e9f, highest = 0.f, lowestPelvis = 1e9f, highestPelvis = 0.f, leastUpright = 1.f;
    bool touched = false;
    const bool failed = play_stage::RunUntil(*world, [&] {
        if (pikeman->IsFailed) return true;
        const Vector2 d = pikeman->PositionXZ() - Vector2(rockAt.x, rockAt.z);
        nearest = std::min(nearest, glm::length(d));
        highest = std::max(highest, HighestBody(*pikeman));
        const float h = pelvis->transform().position().y - ground;
        lowestPelvis = std::min(lowestPelvis, h);
        highestPelvis = std::max(highestPelvis, h);
        leastUpright = std::min(leastUpright, glm::dot(pelvis->transform().up(), Vectors::Up));
        // Some limb of it inside the rock.
        for (Collider* c : Physics::OverlapSphere(rockAt, 0.45f))
            for (const SceneObject* o = &c->gameObject(); o; o = o->parent())
                if (o == &pikeman->gameObject()) touched = true;
        return Failed();
    }, 60 * 30);
    ASSERT_TRUE(failed) << "the pikeman never reached the character";
    EXPECT_FALSE(pikeman->IsFailed);
    EXPECT_TRUE(touched) << "it passed " << nearest << " from the rock's centre";
    EXPECT_NEAR(lowestPelvis, standing, 0.05f);
    EXPECT_NEAR(highestPelvis, standing, 0.05f);
    EXPECT_LE(highest, 2.5f);
    EXPECT_GT(leastUpright, 0.95f);
}

// Level 2: the archer of the first wave shoots at the character over its pikeman. An
// arrow from the bow passes through the pikeman and leaves it standing; the same kind of
// arrow caught by the beam and flung back knocks it down.
TEST_F(StandingEnemyTest, ArrowsFromTheBowSpareThePikemanThoseFlungBackKnockItDown) {
    Play(2);
    game::PikemanManager* pikeman = Item<game::PikemanManager>("Pikeman_1_1");
    ASSERT_NE(pikeman, nullptr);
    pikeman->GetComponent<game::PikemanAttack>()->moveSpeed = 0.f;  // a still target
    const Vector3 chest = pikeman->Position() + Vector3(0.f, 1.2f, 0.f);

    // The next arrow shot, once it flies on its own layer.
    auto nextShot = [&]() -> game::ArrowManager* {
        std::vector<Ref<game::ArrowManager>> before(island->Arrows.begin(), island->Arrows.end());
        game::ArrowManager* shot = nullptr;
        play_stage::RunUntil(*world, [&] {
            for (const auto& a : island->Arrows)
                if (a && a->HoverAvailable && std::find(before.begin(), before.end(), a) == before.end())
                    shot = a.get();
            return shot != nullptr;
        }, 60 * 10);
        RunSeconds(0.2f);
        return shot;
    };

    // An arrow in flight set on a course through the pikeman's chest, at its launch speed.
    game::ArrowManager* arrow = nextShot();
    ASSERT_NE(arrow, nullptr);
    const Ref<game::ArrowManager> shot(arrow);
    EXPECT_FALSE(pikeman->failMask.Contains(arrow->gameObject().layer()));
    const Vector3 heading = glm::normalize(Vector3(1.f, 0.f, -1.f));
    arrow->transform().SetPosition(chest - heading * 3.f);
    arrow->rigbody()->SetVelocity(heading * arrow->pushForce);
    bool through = false;
    for (int i = 0; i < 30 && shot; ++i) {
        world->RunFrame();
        if (shot && glm::dot(shot->Position() - chest, heading) > 1.f) through = true;
    }
    EXPECT_TRUE(through) << "the arrow never came past the pikeman";
    EXPECT_FALSE(pikeman->IsFailed);

    // The next one caught, held and flung at the pikeman's chest.
    arrow = nextShot();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(BeamUntilHovering(arrow));
    Beam(arrow, 60);
    ASSERT_TRUE(arrow->IsHovering());
    arrow->MakePush(chest);
    EXPECT_TRUE(pikeman->failMask.Contains(arrow->gameObject().layer()));
    EXPECT_TRUE(play_stage::RunUntil(*world, [&] { return pikeman->IsFailed; }, 60 * 2))
        << "the flung arrow did not knock the pikeman down";
    EXPECT_FALSE(Failed());
}

} // namespace standing_enemy_test
