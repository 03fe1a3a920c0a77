/*
 * Brings the first wave into play and follows one archer's shot from turning, through waiting and
 * holding an arrow, to the arrow's flight. Tests step the world until a stage shows: nextShoot
 * gets a value, OnShoot turns true, the spawner's Arrow is filled and later empty again. Several
 * of them knock the archer down at one of these stages and check which shots still happen. Arrows
 * are counted by a set of object ids that grows while frames are watched.
 */
#include <set>

#include "IslandTestLevel.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/ArcherShoot.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/ArrowSpawn.h"
#include "game/enemies/PikemanAttack.h"
#include "toolkit/ext/GameObjectExt.h"

using namespace engine;
using game::ArcherShoot;
using game::ArrowManager;
using game::ArrowSpawn;

namespace archer_test {

// Wave 1 in play with its pikeman held still, so only Archer_1 acts.
class ArcherTest : public island_test_level::IslandLevel {
protected:
    void SetUp() override {
        IslandLevel::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure is
        // checked here before pikeman1 is used.
        if (HasFatalFailure()) return;
        pikeman1->GetComponent<game::PikemanAttack>()->moveSpeed = 0.f;
        ReachWave(0);
        if (HasFatalFailure()) return;
        shoot = archer1->GetComponent<ArcherShoot>();
        spawn = toolkit::GameObjectExt::FindFirstInHierarchy<ArrowSpawn>(&archer1->gameObject());
        ASSERT_TRUE(shoot && spawn);
    }

    // Every arrow made so far, by the objects that carried one.
    int ArrowsMade() {
        // Ids stay in the set after their object is gone, so the result is a running total and not
        // the number alive. An arrow is noticed only if a call happens while it exists. The
        // spawner's own object shares the name prefix and has to be left out.
        for (SceneObject* o : world->AllObjects())
            if (o->name().starts_with("Arrow") && o->name() != "ArrowSpawn") made.insert(o->InstanceId());
        return static_cast<int>(made.size());
    }
    // Counts after every frame so that a short-lived arrow is not missed. 3.5 seconds makes 210
    // frames.
    int RunWatching(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            world->RunFrame();
            ArrowsMade();
        }
        return ArrowsMade();
    }

    engine::Ref<ArcherShoot> shoot;
    engine::Ref<ArrowSpawn> spawn;
    std::set<uint64_t> made;
};

// Knocked-down archers vanish after destroyTime (4 s at the least); the watches end
// before.

TEST_F(ArcherTest, AStandingArcherTurnsToTheCharacterAndShootsAtIt) {
    ASSERT_GT(RunUntil([&] { return shoot->nextShoot.has_value(); }), 0);
    // Turned about the vertical axis only, facing the character.
    Vector3 to = Player()->Position() - archer1->Position();
    to.y = 0.f;
    // 0.999 allows about 2.6 degrees between the two directions. The archer's forward is not
    // flattened, so a pitch would lower the result too.
    EXPECT_GT(glm::dot(archer1->transform().forward(), glm::normalize(to)), 0.999f);
    EXPECT_NEAR(archer1->AngleX(), 0.f, 1e-3f);

    ASSERT_GT(RunUntil([&] { return spawn->Arrow.get() != nullptr; }, 300), 0);
    ArrowManager* arrow = spawn->Arrow.get();
    EXPECT_EQ(arrow->gameObject().name(), "Arrow");
    // While held, the arrow hangs below the spawner and is kinematic, so it goes where the spawner
    // goes and not where physics would take it.
    EXPECT_EQ(arrow->gameObject().parent(), &spawn->gameObject());
    EXPECT_EQ(arrow->gameObject().layer(), LayerMask::NameToLayer("Ghost"));
    EXPECT_TRUE(arrow->rigbody()->isKinematic());
    EXPECT_FALSE(arrow->HoverAvailable);
    world->RunFrame();  // registered before its first frame
    EXPECT_EQ(island->Arrows.size(), 1u);

    // The spawner's Arrow becomes empty at release, so the test needs its own reference to keep
    // checking the same arrow.
    Ref<ArrowManager> released(arrow);
    ASSERT_GT(RunUntil([&] { return !spawn->Arrow; }, 120), 0);
    EXPECT_EQ(released->gameObject().parent(), nullptr);
    EXPECT_EQ(released->gameObject().layer(), LayerMask::NameToLayer("HoverArrow"));
    EXPECT_TRUE(released->HoverAvailable);
    RunSeconds(0.2f);
    // Its shot layer, which the enemies' fail layers leave out.
    EXPECT_EQ(released->gameObject().layer(), LayerMask::NameToLayer("ShotArrow"));
    EXPECT_FALSE(archer1->failMask.Contains(released->gameObject().layer()));
    // It flies at the character, lengthwise.
    const Vector3 v = released->rigbody()->velocity();
    const Vector3 at = Player()->Position() - released->Position();
    // Heights are dropped from both vectors, leaving the horizontal aim alone; 0.95 allows about
    // 18 degrees.
    EXPECT_GT(glm::dot(glm::normalize(Vector3(v.x, 0.f, v.z)), glm::normalize(Vector3(at.x, 0.f, at.z))), 0.95f);
    // The arrow's length runs along its local right axis, so that axis is compared with the
    // velocity.
    EXPECT_GT(glm::dot(released->transform().right(), glm::normalize(v)), 0.9f);
}

TEST_F(ArcherTest, AnArcherKnockedDownWhileTurningNeverShoots) {
    ASSERT_FALSE(shoot->nextShoot.has_value());  // still turning
    KnockDown(archer1.get());
    EXPECT_EQ(RunWatching(3.5f), 0);
    EXPECT_FALSE(shoot->nextShoot.has_value());
    EXPECT_FALSE(shoot->OnShoot);
}

TEST_F(ArcherTest, AnArcherKnockedDownWhileWaitingNeverShootsAgain) {
    ASSERT_GT(RunUntil([&] { return shoot->nextShoot.has_value(); }), 0);
    KnockDown(archer1.get());
    // Checked with no frame in between: the knock-down itself clears the planned shot.
    EXPECT_FALSE(shoot->nextShoot.has_value());
    EXPECT_EQ(RunWatching(3.5f), 0);
}

TEST_F(ArcherTest, KnockedDownBetweenTriggerAndArrowTheShotStillGoesOff) {
    ASSERT_GT(RunUntil([&] { return shoot->OnShoot; }, 600), 0);
    // Makes sure the knock-down falls into the gap after the trigger and before the arrow exists.
    ASSERT_FALSE(spawn->Arrow);
    KnockDown(archer1.get());
    ASSERT_GT(RunUntil([&] { return spawn->Arrow.get() != nullptr; }, 60), 0);
    Ref<ArrowManager> arrow = spawn->Arrow;
    ASSERT_GT(RunUntil([&] { return !spawn->Arrow; }, 60), 0);
    EXPECT_TRUE(arrow->HoverAvailable);  // released at the character
    EXPECT_EQ(arrow->gameObject().parent(), nullptr);
    RunWatching(3.5f);
    // The shot under way is finished, but no further one follows it.
    EXPECT_EQ(ArrowsMade(), 1);
    EXPECT_FALSE(shoot->nextShoot.has_value());
}

TEST_F(ArcherTest, KnockedDownHoldingAnArrowKeepsItsModelAndLaunchesNothing) {
    ASSERT_GT(RunUntil([&] { return spawn->Arrow.get() != nullptr; }, 600), 0);
    // Refers to the scene object and not to its ArrowManager, because the component goes away and
    // the object stays.
    Ref<SceneObject> model(&spawn->Arrow->gameObject());
    KnockDown(archer1.get());
    world->RunFrame();
    EXPECT_FALSE(spawn->Arrow);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetComponent<ArrowManager>(), nullptr);
    EXPECT_TRUE(island->Arrows.empty());
    RunWatching(3.f);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->parent(), &spawn->gameObject());
    EXPECT_TRUE(model->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(ArrowsMade(), 1);
}

// The layer switch after launch: an arrow still hovering stays on "HoverArrow"; one the
// beam lifted and flung back before the switch stays on "Arrow", where it strikes.
TEST_F(ArcherTest, AnArrowTheBeamTookBeforeItsLayerSwitchKeepsItsHoverLayers) {
    for (const bool fling : {false, true}) {
        SCOPED_TRACE(fling ? "flung" : "hovering");
        ASSERT_GT(RunUntil([&] { return spawn->Arrow.get() != nullptr; }, 600), 0);
        Ref<ArrowManager> arrow = spawn->Arrow;
        ASSERT_GT(RunUntil([&] { return !spawn->Arrow; }, 120), 0);
        arrow->SetHealth(0.f);
        arrow->SetCharge(1.f);
        arrow->HoverOn();
        if (fling) arrow->MakePush(pikeman1->Position() + Vector3(0.f, 1.f, 0.f));
        // 15 frames are a quarter of a second, longer than the 0.2 s after which an untouched
        // arrow is already on "ShotArrow" in the first test.
        for (int i = 0; i < 15 && arrow; ++i) {
            if (!fling) arrow->ApplyHoverBeam();  // held past the switch
            world->RunFrame();
        }
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->IsHovering(), !fling);
        EXPECT_EQ(arrow->gameObject().layer(), LayerMask::NameToLayer(fling ? "Arrow" : "HoverArrow"));
        arrow->MakePush(Player()->Position());
    }
}

TEST_F(ArcherTest, SpawningWhileHoldingMakesNoSecondArrow) {
    spawn->SpawnArrow();
    ArrowManager* first = spawn->Arrow.get();
    ASSERT_NE(first, nullptr);
    spawn->SpawnArrow();
    // The second call has to leave the held arrow in place, so the pointer is the same and one id
    // is counted.
    EXPECT_EQ(spawn->Arrow.get(), first);
    EXPECT_EQ(ArrowsMade(), 1);
}

} // namespace archer_test
