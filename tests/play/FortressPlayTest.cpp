#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayStage.h"
#include "engine/data/Instantiate.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FracturedObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "game/core/ValuesParameters.h"
#include "game/hover/FortressFragment.h"
#include "game/islands/IslandManager.h"
#include "game/islands/MainFortress.h"
#include "game/islands/PropManager.h"
#include "game/hover/HoverFly.h"
#include "game/hover/HoverPush.h"
#include "game/hover/HoverVanish.h"

using namespace engine;

namespace fortress_play_test {

// The shipped level 1, its first fortress made breakable.
class ShippedFortress : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void TearDown() override {
        if (world) world->Shutdown();
    }

    // Level 1 from the start, its first fortress made breakable.
    void Load() {
        if (world) world->Shutdown();
        world = play_stage::GameWorld(1);
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        world->RunFrames(2);
        ASSERT_EQ(world->activeScene().name, "Level_1");
        game::GameManager* gm = game::GameManager::Instance;
        ASSERT_TRUE(gm && !gm->Islands.empty() && gm->Islands.front());
        fortress = gm->Islands.front()->Fortress;
        ASSERT_TRUE(fortress);
        fortress->MakeActive();
    }

    // The shipped crate flung as the beam flings it (its thrown mass) at `speed` along +z,
    // straight at the front wall's second row, left of the centre.
    Rigidbody* FlingCrate(float speed) {
        const game::HoverParameters* hover = game::Fast::gameParams()->Hover();
        const Vector3 target = fortress->Position() + Vector3(-0.5f, 1.5f, 0.f);
        SceneObject* crate = Instantiate(TemplateRef{"Crate"}, target + Vector3(0.f, 0.f, -3.f), Quaternion(1, 0, 0, 0));
        if (!crate) return nullptr;
        world->RunFrame();  // the prop settles in as the game makes it; then it is flung
        Rigidbody* body = crate->GetComponent<Rigidbody>();
        if (!body) return nullptr;
        body->SetKinematic(false);
        body->SetUseGravity(false);
        body->SetContinuous(true);
        body->SetMass(hover->propParams.totalMass);
        body->SetVelocity({0.f, 0.f, speed});
        return body;
    }
    int Freed() const {
        int n = 0;
        for (const auto& f : fortress->Fragments) n += f && f->IsDetached ? 1 : 0;
        return n;
    }

    std::unique_ptr<World> world;
    Ref<game::MainFortress> fortress;
};

// The shipped crate, thrown at the front wall as the beam flings it (its thrown mass,
// 15 m/s), frees chunks that fly on into the fortress with the blow instead of dropping
// onto the row below.
TEST_F(ShippedFortress, AThrownCrateKnocksTheChunksItFreesBack) {
    const float speed = 15.f;
    ASSERT_NE(FlingCrate(speed), nullptr);
    const Vector3 blow = Vector3(0.f, 0.f, 1.f) * speed * game::Fast::gameParams()->Hover()->propParams.totalMass;

    // The frame of the blow: which chunks broke, and how fast they went.
    std::vector<Ref<game::FortressFragment>> freed;
    std::vector<Vector3> starts;
    for (int i = 0; i < 60 && freed.empty(); ++i) {
        world->RunFrame();
        for (const auto& f : fortress->Fragments)
            if (f && f->IsDetached) {
                freed.emplace_back(f.get());
                starts.push_back(f->Position());
            }
    }
    ASSERT_FALSE(freed.empty()) << "the crate freed nothing";
    // The struck chunk carries (most of) the crate's momentum into the fortress.
    Vector3 momentum(0.f);
    for (const auto& f : freed) momentum += f->rigbody()->velocity() * f->rigbody()->mass();
    EXPECT_GT(momentum.z, 0.6f * blow.z) << "momentum " << momentum.z << " of " << blow.z;

    // Half a second on, the freed chunks have flown clear back from the wall's face.
    world->RunFrames(30);
    float farthest = 0.f;
    for (size_t i = 0; i < freed.size(); ++i)
        if (freed[i]) farthest = std::max(farthest, freed[i]->PositionZ() - starts[i].z);
    EXPECT_GT(farthest, 1.5f);
}

// A crate flung at the front wall strikes it at any speed the beam or a blast can give
// it. At 250 m/s it moves five metres a step; without continuous detection it passes the
// one-chunk wall untouched, which shows the check would catch tunnelling.
TEST_F(ShippedFortress, AFastFlungCrateStillStrikesTheFrontWall) {
    struct Case {
        float speed;
        bool continuous;
        bool strikes;
    };
    for (const Case& c : {Case{15.f, true, true}, Case{60.f, true, true}, Case{250.f, true, true},
                          Case{250.f, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s, continuous " << c.continuous);
        Load();
        Rigidbody* crate = FlingCrate(c.speed);
        ASSERT_NE(crate, nullptr);
        crate->SetContinuous(c.continuous);
        // The wall's chunks in the crate's path.
        const Vector3 aim = fortress->Position() + Vector3(-0.5f, 1.5f, 0.f);
        float front = std::numeric_limits<float>::max(), back = std::numeric_limits<float>::lowest();
        for (const auto& f : fortress->Fragments) {
            const Vector3 p = f->Position();
            if (std::abs(p.x - aim.x) > 0.6f || std::abs(p.y - aim.y) > 0.6f) continue;
            front = std::min(front, p.z);
            back = std::max(back, p.z);
        }
        ASSERT_LT(front, aim.z + 1.f) << "no chunk in the crate's path";
        for (int i = 0; i < 30 && Freed() == 0; ++i) world->RunFrame();
        if (c.strikes) {
            EXPECT_GT(Freed(), 0);
            EXPECT_LT(crate->position().z, front);
        } else {
            EXPECT_EQ(Freed(), 0);
            EXPECT_GT(crate->position().z, back + 10.f);
        }
    }
}

// The same crate throw frees the same chunks when the tuning moves a little either way:
// the shipped values sit clear of any cascade edge.
TEST_F(ShippedFortress, SmallTuningChangesDoNotChangeWhatABlowBreaks) {
    const float threshold = fortress->Fractured->impactThreshold;
    const float exit = game::Fast::gameParams()->Values()->fragExitForce;
    struct Tuning {
        float threshold, exit;
    };
    std::vector<int> counts;
    for (const Tuning t : {Tuning{1.f, 1.f}, Tuning{0.9f, 1.f}, Tuning{1.1f, 1.f}, Tuning{1.f, 0.9f}, Tuning{1.f, 1.1f}}) {
        SCOPED_TRACE(testing::Message() << "threshold x" << t.threshold << ", exit force x" << t.exit);
        Load();
        fortress->Fractured->impactThreshold = threshold * t.threshold;
        game::Fast::gameParams()->Values()->fragExitForce = exit * t.exit;
        ASSERT_NE(FlingCrate(15.f), nullptr);
        world->RunFrames(120);
        counts.push_back(Freed());
        EXPECT_EQ(counts.back(), counts.front());
    }
    EXPECT_GT(counts.front(), 0);
}

// Every fortress kind that a level recipe can name.
std::vector<std::string> FortressKinds() {
    std::ifstream in(std::string(SKYBEAM_ASSETS_DIR) + "/levels/fortresses.json");
    const auto kinds = nlohmann::json::parse(in)["fortresses"];
    std::vector<std::string> names;
    for (auto it = kinds.begin(); it != kinds.end(); ++it) names.push_back(it.key());
    return names;
}

// A chunk pushed out by the exit force alone must not break the neighbour it runs into:
// the shipped thresholds keep a clear margin above that push's momentum, so whether a
// fortress cascades does not hang on rounding.
TEST_F(ShippedFortress, TheExitPushStaysClearOfTheBreakingImpulse) {
    const float push = game::Fast::gameParams()->Values()->fragExitForce *
                       game::Fast::gameParams()->Hover()->fragParams.totalMass;
    ASSERT_GT(push, 0.f);
    for (const std::string& name : FortressKinds()) {
        SceneObject* made = Instantiate(TemplateRef{name});
        ASSERT_NE(made, nullptr) << name;
        const FracturedObject* kit = made->GetComponent<FracturedObject>();
        ASSERT_NE(kit, nullptr) << name;
        EXPECT_GE(kit->impactThreshold, 1.4f * push) << name;
    }
}

// The blocks of the shipped buildings leave no crack to see through: every point of each
// building's outer faces lies inside some block as it is drawn.
TEST_F(ShippedFortress, TheShippedBuildingsShowNoSeams) {
    struct Face {
        const char* building;
        Vector3 origin, u, v;  // a face of the building's outer shell, in its own space
        Vector3 in;            // a short step into the building from that face
    };
    // Sampled a tenth of a unit behind the face: a gap between blocks shows as a hole there.
    const Vector3 ahead(0.f, 0.f, 0.1f), left(-0.1f, 0.f, 0.f);
    const Face faces[] = {
        {"Fortress", {-5.f, 0.f, -0.5f}, {10.f, 0.f, 0.f}, {0.f, 3.f, 0.f}, ahead},    // the front wall
        {"Fortress", {-7.f, 0.f, -1.f}, {2.f, 0.f, 0.f}, {0.f, 5.f, 0.f}, ahead},      // the left tower's front
        {"Fortress", {6.5f, 0.f, 1.f}, {0.f, 0.f, 5.f}, {0.f, 3.f, 0.f}, left},        // the right side wall
        {"FortressKeep", {-2.f, 0.f, -2.f}, {4.f, 0.f, 0.f}, {0.f, 7.f, 0.f}, ahead},  // the keep's front
        {"FortressKeep", {2.f, 0.f, -2.f}, {0.f, 0.f, 4.f}, {0.f, 7.f, 0.f}, left},    // and its side
        {"FortressTwin", {-5.f, 0.f, -1.f}, {2.f, 0.f, 0.f}, {0.f, 6.f, 0.f}, ahead},  // a tower's front
        {"FortressTwin", {-3.f, 0.f, -0.5f}, {6.f, 0.f, 0.f}, {0.f, 3.f, 0.f}, ahead}, // the wall between
        {"FortressGate", {-2.f, 3.f, -1.f}, {4.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, ahead},  // the arch's front
        {"FortressGate", {2.f, 0.f, -1.f}, {2.f, 0.f, 0.f}, {0.f, 6.f, 0.f}, ahead},   // a tower's front
        {"FortressCitadel", {-5.f, 0.f, -1.f}, {10.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, ahead},  // the first tier
        {"FortressCitadel", {-2.f, 4.f, 0.f}, {4.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, ahead},    // the third
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.building);
        SceneObject* made = Instantiate(TemplateRef{f.building}, Vector3(0.f), Quaternion(1, 0, 0, 0));
        ASSERT_NE(made, nullptr);
        int holes = 0;
        const int n = 200;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const Vector3 p = f.origin + f.in + f.u * (i / float(n)) + f.v * (j / float(n));
                bool covered = false;
                for (SceneObject* c : made->children()) {
                    const Vector3 local = c->transform().InverseTransformPoint(p);
                    if (std::abs(local.x) <= 0.5f && std::abs(local.y) <= 0.5f && std::abs(local.z) <= 0.5f) {
                        covered = true;
                        break;
                    }
                }
                holes += covered ? 0 : 1;
            }
        EXPECT_EQ(holes, 0) << "points of the face seen through a seam";
        SceneObject::Destroy(made);
    }
}

} // namespace fortress_play_test

namespace fortress_play_test {

// A level's fortress chunks sit still for most of it: attached, none of a chunk's four
// hover components is in the frame's lists. Broken away, its hover object comes back (its
// vanish timer runs); taken by the beam, its flight does; thrown, its push does, each
// leaving again once its work is done.
TEST_F(ShippedFortress, IdleChunksLeaveTheFrameListsAndComeBackForTheirWork) {
    using H = Component;
    auto out = [&](const game::FortressFragment& f) {
        return !world->Visits(f, H::kLateUpdateHook) && !world->Visits(*f.vanish, H::kLateUpdateHook) &&
               !world->Visits(*f.fly, H::kFixedUpdateHook) && !world->Visits(*f.push, H::kFixedUpdateHook);
    };
    world->RunFrame();
    int attached = 0;
    for (const auto& f : fortress->Fragments) {
        ASSERT_TRUE(f && f->vanish && f->fly && f->push);
        EXPECT_TRUE(out(*f)) << f->gameObject().name();
        // The beam passes over attached chunks.
        f->ApplyHoverBeam();
        attached += f->IsDetached ? 0 : 1;
    }
    world->RunFrame();
    for (const auto& f : fortress->Fragments) EXPECT_TRUE(out(*f)) << f->gameObject().name();
    ASSERT_GT(attached, 100);

    ASSERT_NE(FlingCrate(15.f), nullptr);
    for (int i = 0; i < 60 && Freed() == 0; ++i) world->RunFrame();
    Ref<game::FortressFragment> freed;
    for (const auto& f : fortress->Fragments)
        if (f && f->IsDetached && !freed) freed = f;
    ASSERT_TRUE(freed);
    game::FortressFragment& f = *freed;
    EXPECT_TRUE(world->Visits(f, H::kLateUpdateHook));  // its vanish timer runs
    EXPECT_FALSE(world->Visits(*f.vanish, H::kLateUpdateHook));
    EXPECT_FALSE(world->Visits(*f.fly, H::kFixedUpdateHook));
    EXPECT_FALSE(world->Visits(*f.push, H::kFixedUpdateHook));
    for (const auto& other : fortress->Fragments) {
        if (!other || other->IsDetached) continue;
        EXPECT_TRUE(out(*other)) << other->gameObject().name();
    }

    // The beam rests on it until it hovers: its body is flown into the box.
    for (int i = 0; i < 600 && freed && !f.IsHovering(); ++i) {
        f.ApplyHoverBeam();
        world->RunFrame();
    }
    ASSERT_TRUE(freed && f.IsHovering());
    EXPECT_TRUE(world->Visits(*f.fly, H::kFixedUpdateHook));
    Rigidbody* body = f.RigBodies.front().get();
    const Bounds box = *f.fly->targetBox;
    const float before = box.SqrDistance(body->transform().position());
    for (int i = 0; i < 30; ++i) {
        f.ApplyHoverBeam();
        world->RunFrame();
    }
    ASSERT_TRUE(freed);
    EXPECT_LT(box.SqrDistance(body->transform().position()), before);

    // Thrown: the push runs, the flight is over; once the push ends it leaves too.
    f.MakePush(f.Position() + Vector3(0.f, 0.f, 10.f));
    world->RunFrames(2);
    ASSERT_TRUE(freed);
    EXPECT_TRUE(world->Visits(*f.push, H::kFixedUpdateHook));
    EXPECT_FALSE(world->Visits(*f.fly, H::kFixedUpdateHook));
    const float prolong = game::Fast::gameParams()->Hover()->pushProlong;
    world->RunFrames(static_cast<int>(prolong * 60.f) + 6);
    ASSERT_TRUE(freed) << "gone before its push ended";
    EXPECT_FALSE(f.push->OnPush());
    EXPECT_FALSE(world->Visits(*f.push, H::kFixedUpdateHook));
    EXPECT_TRUE(world->Visits(f, H::kLateUpdateHook));  // its vanish timer runs again
}

// A prop waiting on its island is out of the lists too; the first frame the beam touches
// it counts.
TEST_F(ShippedFortress, AnIdlePropComesBackTheFrameTheBeamTouchesIt) {
    game::IslandManager* island = game::GameManager::Instance->Islands.front().get();
    ASSERT_FALSE(island->Props.empty());
    world->RunFrames(2);
    for (const auto& p : island->Props) {
        ASSERT_TRUE(p);
        ASSERT_TRUE(p->HoverAvailable);
        EXPECT_FALSE(world->Visits(*p, Component::kLateUpdateHook)) << p->gameObject().name();
    }
    game::PropManager& prop = *island->Props.front();
    const float damage = prop.customPs().damageSpeed;
    ASSERT_GT(damage, 0.f);
    prop.ApplyHoverBeam();
    EXPECT_TRUE(world->Visits(prop, Component::kLateUpdateHook));
    world->RunFrame();
    EXPECT_FLOAT_EQ(prop.Health(), 1.f - damage * world->options().fixedFrameTime);
    world->RunFrame();
    EXPECT_FALSE(world->Visits(prop, Component::kLateUpdateHook));  // no beam, no charge: idle again
    EXPECT_FLOAT_EQ(prop.Health(), 1.f - damage * world->options().fixedFrameTime);
}

} // namespace fortress_play_test

namespace fortress_play_test {

// Every archer spot a fortress kind offers the levels stands on one of its chunks (the
// archer's ground, which knocks it down when it breaks away) with room above for the
// archer, and every kind stands on its supports.
TEST_F(ShippedFortress, EveryArcherSpotStandsOnAChunkWithRoomAbove) {
    std::ifstream in(std::string(SKYBEAM_ASSETS_DIR) + "/levels/fortresses.json");
    const auto kinds = nlohmann::json::parse(in)["fortresses"];
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        SCOPED_TRACE(it.key());
        SceneObject* made = Instantiate(TemplateRef{it.key()}, Vector3(0.f), Quaternion(1, 0, 0, 0));
        ASSERT_NE(made, nullptr);
        const FracturedObject* kit = made->GetComponent<FracturedObject>();
        ASSERT_NE(kit, nullptr);
        EXPECT_TRUE(kit->graph().FindUnsupported().empty());
        auto inChunk = [&](const Vector3& p) {
            for (SceneObject* c : made->children()) {
                const Vector3 local = c->transform().InverseTransformPoint(p);
                if (std::abs(local.x) < 0.5f && std::abs(local.y) < 0.5f && std::abs(local.z) < 0.5f) return true;
            }
            return false;
        };
        for (const auto& tier : it.value()["tiers"])
            for (const auto& spot : tier) {
                const Vector3 feet(spot[0].get<float>(), spot[1].get<float>(), spot[2].get<float>());
                SCOPED_TRACE(spot.dump());
                EXPECT_TRUE(inChunk(feet - Vector3(0.f, 0.25f, 0.f))) << "no chunk under the spot";
                for (float up : {0.3f, 0.9f, 1.5f}) EXPECT_FALSE(inChunk(feet + Vector3(0.f, up, 0.f))) << "no room " << up << " up";
            }
        SceneObject::Destroy(made);
    }
}

} // namespace fortress_play_test
