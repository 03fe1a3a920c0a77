#include <cmath>

#include "IslandTestLevel.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/PikemanAttack.h"
#include "game/enemies/PikemanCheck.h"
#include "game/services/GameData.h"
#include "toolkit/ext/VectorExt.h"

using namespace engine;
using game::PikemanAttack;
using game::PikemanCheck;

namespace pikeman_test {

// Wave 1 in play with its archer down, so only Pikeman_1 acts.
class PikemanTest : public island_test_level::IslandLevel {
protected:
    void SetUp() override {
        IslandLevel::SetUp();
        if (HasFatalFailure()) return;
        ReachWave(0);
        if (HasFatalFailure()) return;
        KnockDown(archer1.get());
        RunSeconds(0.3f);  // the character halts a little past the stop
        attack = pikeman1->GetComponent<PikemanAttack>();
        check = pikeman1->GetComponent<PikemanCheck>();
        ASSERT_TRUE(attack && check);
    }

    Ref<PikemanAttack> attack;
    Ref<PikemanCheck> check;
};

TEST_F(PikemanTest, AtExactlyTheFailRadiusTheLevelFailsAndIsPlayedAgain) {
    // Five above the character and 1.5 ahead of it: height does not count, and the
    // radius is set to the ground-plane distance exactly, then to just under it.
    attack->moveSpeed = 0.f;
    pikeman1->SetPosition(Player()->Position() + Vector3(0.f, 5.f, 1.5f));
    const float d = toolkit::VectorExt::Distance(pikeman1->PositionXZ(), Player()->PositionXZ());
    check->failRadius = std::nextafter(d, 0.f);
    check->CheckIfFail();
    EXPECT_FALSE(Game()->IsFailed());
    check->failRadius = d;
    check->CheckIfFail();
    EXPECT_TRUE(Game()->IsFailed());
    EXPECT_EQ(Cue("failed"), 1);

    // The fade to black loads the same level again; the stored level is unchanged.
    ASSERT_GT(RunUntil([&] { return loads.size() == 3; }), 0);
    EXPECT_EQ(loads, (std::vector<std::string>{"StartScene", "Level_1", "Level_1"}));
    EXPECT_EQ(game::Fast::data()->DataLevel(), 1);
    EXPECT_TRUE(Game()->IsPlaying());
    Bind();
    EXPECT_FALSE(pikeman1->IsActivated);
    ReachWave(0);
    EXPECT_TRUE(pikeman1->OnAttack);
}

TEST_F(PikemanTest, ARunningPikemanMovesStraightAtTheCharacterAndNeverPastIt) {
    const Vector2 start = pikeman1->PositionXZ();
    const float y = pikeman1->PositionY();
    world->RunFrame();
    const Vector2 target = Player()->PositionXZ();
    const Vector2 moved = pikeman1->PositionXZ();
    EXPECT_NEAR(glm::length(start - target) - glm::length(moved - target), attack->moveSpeed / 60.f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved - start), glm::normalize(target - start)), 1.f, 1e-4f);
    EXPECT_FLOAT_EQ(pikeman1->PositionY(), y);

    // A step longer than the way left ends on the character's ground-plane position.
    attack->moveSpeed = 1000.f;
    attack->MoveOnPlayer();
    EXPECT_EQ(pikeman1->PositionXZ(), Player()->PositionXZ());
}

TEST_F(PikemanTest, ItTurnsTheShortWayTowardTheCharacterAndItsModelFacesIt) {
    attack->moveSpeed = 0.f;
    struct Case {
        Vector3 offset;  // of the character from the pikeman
        float yaw;
    };
    for (const Case& c : {Case{{5.f, 0.f, 0.f}, 270.f}, Case{{0.f, 0.f, 5.f}, 180.f}, Case{{-5.f, 0.f, 0.f}, 90.f},
                          Case{{0.f, 0.f, -5.f}, 0.f}}) {
        pikeman1->SetPosition(Player()->Position() - c.offset);
        attack->faceSpeed = 100000.f;
        attack->FaceToPlayer();
        EXPECT_NEAR(std::fmod(pikeman1->AngleY() + 360.f, 360.f), c.yaw, 1e-3f) << c.offset.x << "," << c.offset.z;
        const Vector3 face = pikeman1->Body->transform().forward();
        EXPECT_GT(glm::dot(face, glm::normalize(c.offset)), 0.999f) << c.offset.x << "," << c.offset.z;
    }
    // At most faceSpeed × the frame time per frame, along the shorter arc.
    pikeman1->SetAngleY(170.f);
    pikeman1->SetPosition(Player()->Position() - Vector3(0.f, 0.f, 5.f));  // target yaw 180
    attack->faceSpeed = 60.f;
    world->RunFrame();
    EXPECT_NEAR(pikeman1->AngleY(), 171.f, 1e-3f);
    pikeman1->SetAngleY(350.f);
    pikeman1->SetPosition(Player()->Position() - Vector3(0.f, 0.f, -5.f));  // target yaw 0
    world->RunFrame();
    EXPECT_NEAR(std::fmod(pikeman1->AngleY() + 360.f, 360.f), 351.f, 1e-3f);
}

TEST_F(PikemanTest, AKnockedDownPikemanFailsNothingEvenOnTheCharacter) {
    KnockDown(pikeman1.get());
    EXPECT_FALSE(pikeman1->OnAttack);
    pikeman1->SetPosition(Player()->Position());
    RunSeconds(1.f);
    EXPECT_FALSE(Game()->IsFailed());
    // Activating again changes nothing.
    pikeman1->Activate();
    EXPECT_FALSE(pikeman1->OnAttack);
}

} // namespace pikeman_test
