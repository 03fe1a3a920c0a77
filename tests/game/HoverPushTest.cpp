#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "HoverStage.h"
#include "engine/physics/BoxCollider.h"
#include "game/hover/HoverPush.h"
#include "game/hover/HoverVanish.h"

using namespace engine;
using game::PropManager;
using hover_stage::kDt;

namespace hover_push_test {

class HoverPushTest : public hover_stage::HoverStage {
protected:
    // The crate high above the island, so nothing touches it unless a test says so.
    PropManager* CrateInTheAir() {
        PropManager* p = Prop("Crate");
        p->transform().SetPosition({-4.f, 100.f, 12.f});
        Frames(1);
        return p;
    }
    Vector3 Velocity(PropManager* p) { return p->RigBodies.front()->velocity(); }
};

// pushProlong 1 s, pushForce 30 (TestHover.json).
TEST_F(HoverPushTest, PushLastsProlongSecondsOfGameTime) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        SetUp();  // a fresh stage for each case
        Time::SetTimeScale(scale);
        PropManager* p = CrateInTheAir();
        p->MakePush(p->Position() + Vector3(0.f, 0.f, 50.f));
        int frames = 0;
        while (p->onPush() && frames < 1000) {
            Frames(1);
            ++frames;
        }
        // The push still runs at exactly pushProlong and ends in the frame after.
        EXPECT_EQ(frames, static_cast<int>(1.f / (kDt * scale)) + 1);
        // An acceleration for 1 s of game time, whatever the mass or the time scale.
        EXPECT_NEAR(Velocity(p).z, params->propParams.pushForce, params->propParams.pushForce * kDt * 2.f);
        const float after = Velocity(p).z;
        Frames(30);
        EXPECT_NEAR(Velocity(p).z, after, 1e-3f);  // no force once it is over
    }
}

TEST_F(HoverPushTest, SecondPushChangesNeitherDirectionNorTime) {
    PropManager* p = CrateInTheAir();
    p->MakePush(p->Position() + Vector3(0.f, 0.f, 50.f));
    const Vector3 dir = *p->push->pushDirection;
    const float time = *p->push->pushTime;
    Frames(10);
    p->MakePush(p->Position() + Vector3(50.f, 0.f, 0.f));
    EXPECT_EQ(*p->push->pushDirection, dir);
    EXPECT_EQ(*p->push->pushTime, time);
}

TEST_F(HoverPushTest, CollisionEndsThePushExtraSecondsLater) {
    struct Case {
        float extra;
        bool outlastsProlong;
    };
    for (const Case& c : {Case{0.1f, false}, Case{3.f, true}}) {
        SCOPED_TRACE("pushExtra " + std::to_string(c.extra));
        SetUp();
        params->pushExtra = c.extra;
        params->destroyTime = {20.f, 20.f};  // not gone before the push ends
        PropManager* p = CrateInTheAir();
        SceneObject* wall = world->CreateObject("Wall");
        wall->transform().SetPosition(p->Position() + Vector3(0.f, 0.f, 2.5f));
        wall->AddComponent<BoxCollider>()->SetSize({6.f, 200.f, 1.f});
        Frames(1);

        p->MakePush(p->Position() + Vector3(0.f, 0.f, 50.f));
        const float start = *p->push->pushTime;
        std::optional<float> hit;  // the last collision that moved the end
        float seen = start;
        int frames = 0;
        while (p->onPush() && frames++ < 1000) {
            Frames(1);
            if (*p->push->pushTime != seen) {
                seen = *p->push->pushTime;
                hit = Time::time();
            }
        }
        ASSERT_TRUE(hit.has_value()) << "the crate never struck the wall";
        const float ended = Time::time();
        EXPECT_NEAR(ended - *hit, c.extra, 2.f * kDt);
        EXPECT_EQ(ended - start > params->pushProlong, c.outlastsProlong);
    }
}

TEST_F(HoverPushTest, PushStartsFromThePelvis) {
    SceneObject* o = MakeBody("Ragdoll", {0.f, 20.f, 20.f});
    SceneObject* pelvis = world->CreateObject("pelvis", o);
    pelvis->transform().SetLocalPosition({0.f, 1.f, 0.f});
    auto* s = o->AddComponent<hover_stage::Shard>();
    Frames(1);
    s->MakeHoverAvailable();
    const Vector3 target(0.f, 21.f, 30.f);  // level with the pelvis
    s->MakePush(target);
    ASSERT_TRUE(s->push->pushDirection.has_value());
    EXPECT_NEAR(s->push->pushDirection->y, 0.f, 1e-5f);
    EXPECT_NEAR(s->push->pushDirection->z, 1.f, 1e-5f);
}

} // namespace hover_push_test
