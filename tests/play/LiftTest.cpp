#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "ShippedLevel.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FracturedObject.h"
#include "game/enemies/ArcherManager.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/PikemanAttack.h"
#include "game/enemies/PikemanManager.h"
#include "game/hover/HoverFly.h"
#include "game/hover/FortressFragment.h"
#include "game/islands/MainFortress.h"
#include "game/islands/PropManager.h"

using namespace engine;

namespace lift_test {

class LiftTest : public shipped_level::ShippedLevel {
protected:
    static constexpr float kEdge = 0.05f;

    // Holds the wave's pikemen where they stand, so the level cannot fail meanwhile.
    void HoldPikemen() {
        for (const auto& p : island->Pikemans)
            if (p) p->GetComponent<game::PikemanAttack>()->moveSpeed = 0.f;
    }

    // The beam takes `h`, holds it for three seconds and lets go with its end at
    // `target`: while held, the body that carries it is in the box, well above the
    // ground; let go, it flies at the target.
    void LiftAndFling(game::HoverObject* h, const Vector3& target) {
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->HoverAvailable);
        ASSERT_TRUE(BeamUntilHovering(h)) << "it never hovered";
        ASSERT_TRUE(h->fly->targetBox.has_value());
        const Bounds box = *h->fly->targetBox;
        Rigidbody* body = Flown(*h);
        ASSERT_NE(body, nullptr);
        const Ref<game::HoverObject> alive(h);
        Beam(h, 60 * 3);
        ASSERT_TRUE(alive);
        ASSERT_TRUE(h->IsHovering());
        // In the box; a ragdoll's pelvis rides its edge, give or take what its limbs
        // tug on the joints.
        const Vector3 held = body->transform().position();
        EXPECT_LE(box.SqrDistance(held), kEdge * kEdge) << "held at " << held.x << ", " << held.y << ", " << held.z;
        EXPECT_GE(held.y - ground, 1.f);
        // Still there a second later: it floats, it does not sag or drift out.
        Beam(h, 60);
        ASSERT_TRUE(alive);
        EXPECT_LE(box.SqrDistance(body->transform().position()), kEdge * kEdge);
        EXPECT_GE(LowestBody(*h), 1.f);  // a ragdoll's limbs too, not only the body that is flown

        const Vector3 from = body->transform().position();
        h->MakePush(target);
        RunSeconds(0.4f);
        const Vector3 to = body->transform().position();
        const Vector3 way = target - from;
        // Most of its way so far was towards the target, and it covered some distance.
        EXPECT_GT(glm::dot(to - from, glm::normalize(way)), 2.f);
        EXPECT_GT(glm::dot(glm::normalize(to - from), glm::normalize(way)), 0.8f);
    }
};

// Level 1: a pikeman, three props and a fortress whose island has a single wave, so its
// chunks break away in the first fight.
TEST_F(LiftTest, PikemanPropsAndFragmentsRiseIntoTheBoxAndFlyAtTheBeamsEnd) {
    Play(1);
    HoldPikemen();
    // Flung at the ground beside the road, clear of the fortress: the island's one wave
    // ends once the fortress has lost enough, and that would sweep the island away.
    const Vector3 aside = Player()->Position() + Vector3(-8.f, 0.f, 6.f);

    for (const char* name : {"Barrel_1", "Rock_2", "Crate_3"}) {
        SCOPED_TRACE(name);
        LiftAndFling(Item<game::PropManager>(name), aside);
    }

    // A chunk off the top of the fortress.
    game::MainFortress* f = island->Fortress.get();
    FractureChunk* top = nullptr;
    for (const auto& c : f->Chunks)
        if (c && (!top || c->transform().position().y > top->transform().position().y)) top = c.get();
    ASSERT_NE(top, nullptr);
    game::FortressFragment* fragment = top->gameObject().GetComponent<game::FortressFragment>();
    ASSERT_TRUE(top->source()->Detach(top, true));
    RunSeconds(0.5f);
    {
        SCOPED_TRACE("fragment");
        LiftAndFling(fragment, aside);
    }

    // The pikeman, running again, is knocked down by the beam, then lifted as a ragdoll.
    game::PikemanManager* pikeman = Item<game::PikemanManager>("Pikeman_1_1");
    ASSERT_NE(pikeman, nullptr);
    pikeman->GetComponent<game::PikemanAttack>()->moveSpeed = 1.f;
    RunSeconds(0.5f);
    ASSERT_TRUE(pikeman->OnAttack);
    {
        SCOPED_TRACE("pikeman");
        LiftAndFling(pikeman, aside);
    }
    EXPECT_TRUE(pikeman->IsFailed);
    EXPECT_FALSE(Failed());
}

// Level 2: an archer on the fortress wall shooting at the character.
TEST_F(LiftTest, ArchersAndArrowsRiseIntoTheBoxAndFlyAtTheBeamsEnd) {
    Play(2);
    HoldPikemen();
    const Vector3 fortress = island->Fortress->Position() + Vector3(0.f, 2.f, 0.f);

    // An arrow caught in flight.
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] {
        for (const auto& a : island->Arrows)
            if (a && a->HoverAvailable) return true;
        return false;
    }, 60 * 10)) << "no arrow was shot";
    game::ArrowManager* arrow = nullptr;
    for (const auto& a : island->Arrows)
        if (a && a->HoverAvailable) arrow = a.get();
    {
        SCOPED_TRACE("arrow");
        LiftAndFling(arrow, fortress);
    }

    game::ArcherManager* archer = Item<game::ArcherManager>("Archer_1_1");
    ASSERT_NE(archer, nullptr);
    {
        SCOPED_TRACE("archer");
        LiftAndFling(archer, Player()->Position() + Vector3(4.f, 2.f, 12.f));
    }
    EXPECT_TRUE(archer->IsFailed);
    EXPECT_FALSE(Failed());
}

} // namespace lift_test
