#include <gtest/gtest.h>

#include <memory>

#include "TestWorld.h"
#include "engine/world/World.h"
#include "game/camera/CameraBase.h"
#include "game/camera/CameraMove.h"
#include "game/camera/CameraShake.h"
#include "game/flow/GameBlack.h"
#include "game/flow/GameCalculations.h"
#include "game/flow/GameColors.h"
#include "game/services/GameData.h"
#include "game/flow/GameElements.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameMaster.h"
#include "game/core/GameParameters.h"
#include "game/services/GameSounds.h"
#include "game/flow/LevelManager.h"
#include "game/services/SlowMotion.h"
#include "game/services/SoundsManager.h"
#include "game/islands/IslandsGroups.h"
#include "game/player/PathManager.h"

using namespace engine;

namespace service_test {

// Every single-instance service of the game, each as it is reached through Instance.
template <class T>
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing_support::MakeWorld(); }
    static T* Make(const char* name) {
        SceneObject* o = SceneObject::Create(name);
        if constexpr (std::is_same_v<T, game::SoundsManager>) o->AddComponent<game::GameSounds>();
        return o->AddComponent<T>();
    }
    std::unique_ptr<World> world;
};

using LastCreatedWins =
    ::testing::Types<game::GameColors, game::GameElements, game::GameParameters, game::GameBlack, game::LevelManager,
                     game::GameCalculations, game::SlowMotion, game::GameData, game::GameManager, game::IslandsGroups,
                     game::CameraBase, game::CameraShake, game::CameraMove, game::PathManager>;
TYPED_TEST_SUITE(ServiceTest, LastCreatedWins);

TYPED_TEST(ServiceTest, LastCreatedWinsAndOnlyItsDestructionClears) {
    TypeParam* first = this->Make("First");
    EXPECT_EQ(TypeParam::Instance, first);
    TypeParam* second = this->Make("Second");
    EXPECT_EQ(TypeParam::Instance, second);
    // An older one going away leaves the newer in place; a second object stays alive.
    EXPECT_TRUE(second->gameObject().activeSelf());
    SceneObject::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(TypeParam::Instance, second);
    SceneObject::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(TypeParam::Instance, nullptr);
}

TYPED_TEST(ServiceTest, WorldShutdownClearsIt) {
    this->Make("Service");
    ASSERT_NE(TypeParam::Instance, nullptr);
    this->world.reset();
    EXPECT_EQ(TypeParam::Instance, nullptr);
}

// The two persistent services keep the first one instead; both clear the same way.
template <class T>
class PersistentServiceTest : public ServiceTest<T> {};
using Persistent = ::testing::Types<game::GameMaster, game::SoundsManager>;
TYPED_TEST_SUITE(PersistentServiceTest, Persistent);

TYPED_TEST(PersistentServiceTest, FirstStaysUntilDestroyedOrShutDown) {
    TypeParam* first = this->Make("First");
    EXPECT_EQ(TypeParam::Instance, first);
    // A duplicate takes its whole object out at once: nothing of it is handed back.
    EXPECT_EQ(this->Make("Second"), nullptr);
    EXPECT_EQ(TypeParam::Instance, first);
    EXPECT_EQ(this->world->FindByPath("Second"), nullptr);
    this->world->RunFrame();
    SceneObject::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(TypeParam::Instance, nullptr);

    // A newcomer after it is published, and the shutdown clears that one.
    this->Make("Third");
    ASSERT_NE(TypeParam::Instance, nullptr);
    this->world.reset();
    EXPECT_EQ(TypeParam::Instance, nullptr);
}

// Shutdown clears a service even when its destruction did not: one whose own OnDestroy
// skips the base's leaves a stale Instance until the world goes.
struct Unchained : game::Service<Unchained> {
    void OnDestroy() override {}
};

TEST(ServiceShutdownTest, ClearsWhatDestructionLeftBehind) {
    std::unique_ptr<World> world = testing_support::MakeWorld();
    Unchained* s = SceneObject::Create("Service")->AddComponent<Unchained>();
    SceneObject::DestroyImmediate(&s->gameObject());
    EXPECT_NE(Unchained::Instance, nullptr);
    world.reset();
    EXPECT_EQ(Unchained::Instance, nullptr);
}

} // namespace service_test
