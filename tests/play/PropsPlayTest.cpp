#include <gtest/gtest.h>

#include "PlayStage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"
#include "game/islands/IslandManager.h"
#include "game/islands/PropManager.h"

using namespace engine;

namespace props_play_test {

// On level 1's first island: a loose prop that comes to rest just in front of the camera
// shrinks away; one as far as the runner stays; an untouched (kinematic) one stays
// wherever it is.
TEST(PropsPlayTest, NothingRestsAgainstTheCamera) {
    auto world = play_stage::GameWorld(1);
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    ASSERT_TRUE(play_stage::RunUntil(*world, [] {
        game::GameManager* gm = game::GameManager::Instance;
        auto* island = gm ? gm->CurrentIsland() : nullptr;
        return island && island->Props.size() >= 3 && Camera::main();
    }, 600));
    auto& props = game::GameManager::Instance->CurrentIsland()->Props;
    game::PropManager* near = props[0].get();
    game::PropManager* far = props[1].get();
    game::PropManager* still = props[2].get();
    const Transform& eye = Camera::main()->transform();
    Vector3 ahead = eye.forward();
    auto place = [&](game::PropManager* p, float distance, bool loose) {
        Rigidbody* body = p->RigBodies.front().get();
        body->SetKinematic(!loose);
        body->SetUseGravity(false);
        body->transform().SetPosition(eye.position() + ahead * distance);
    };
    place(near, near->cameraClearance * 0.6f, true);
    place(far, near->cameraClearance * 2.f, true);
    place(still, near->cameraClearance * 0.6f, false);
    world->RunFrame();
    EXPECT_TRUE(near->onRemove());
    EXPECT_FALSE(far->onRemove());
    EXPECT_FALSE(still->onRemove());
    world->Shutdown();
}

} // namespace props_play_test
