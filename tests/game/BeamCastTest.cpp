#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestLevel.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/hover/HoverObject.h"

using namespace engine;
using game::HoverObject;

namespace beam_cast_test {

// A hover kind of the test's own: on "Prop", lifted on "HoverProp", with quick rates.
class TestHover : public HoverObject {
public:
    bool availableAtStart = true;

    bool availableOnStart() const override { return availableAtStart; }
    const game::CustomHover& customPs() const override {
        static const game::CustomHover kRates{2.f, 2.f, 1.f, 5.f, 10.f, 1.f};
        return kRates;
    }
    std::string hoverLayer() const override { return "HoverProp"; }
    std::string activeLayer() const override { return "Prop"; }
    void ConnectToIsland() override {}
    void RemoveFromIsland() override {}
};

class BeamCastTest : public player_test_level::RunnerLevel {
protected:
    void SetUp() override {
        RunnerLevel::SetUp();
        if (HasFatalFailure()) return;
        ShowHandNow();
    }

    Vector3 Origin() const { return beam->startPoint->transform().position(); }

    // A static box on `layer` whose near face is `ahead` units in front of the beam's start.
    SceneObject* Wall(float ahead, const char* layer, float thickness = 0.2f) {
        const Vector3 s = Origin();
        SceneObject* o = SceneObject::Create("Wall");
        o->transform().SetPosition({s.x, s.y, s.z + ahead + thickness * 0.5f});
        o->SetLayer(LayerMask::NameToLayer(layer));
        o->AddComponent<BoxCollider>()->SetSize({6.f, 6.f, thickness});
        return o;
    }

    // A ball of radius 0.3 centred `ahead` units in front of the beam's start; made
    // available (tagged "Hover") in the next frame unless `available` is false.
    TestHover* Ball(float ahead, bool available = true) {
        const Vector3 s = Origin();
        SceneObject* o = SceneObject::Create("Ball");
        o->transform().SetPosition({s.x, s.y, s.z + ahead});
        o->SetLayer(LayerMask::NameToLayer("Prop"));
        o->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* h = o->AddComponent<TestHover>();
        h->availableAtStart = available;
        return h;
    }

    int Count(const std::string& name) const {
        int n = 0;
        for (SceneObject* o : world->RootObjects())
            if (o->name() == name) ++n;
        return n;
    }

    float BeamLength() const { return glm::distance(beam->StartPoint(), beam->EndPoint()); }
};

TEST_F(BeamCastTest, WithNothingAheadTheBeamIsExactlyItsMaximumLength) {
    beam->ShowBeam();
    ASSERT_TRUE(beam->IsShown);
    EXPECT_NEAR(BeamLength(), beam->beamMaxLength, 1e-3f);
    // The pieces: start and end in place, the line between them, textured to its length.
    ASSERT_TRUE(beam->beamStart && beam->beamEnd && beam->lineRen);
    EXPECT_EQ(beam->beamStart->transform().position(), beam->StartPoint());
    EXPECT_EQ(beam->beamEnd->transform().position(), beam->EndPoint());
    ASSERT_EQ(beam->lineRen->positionCount(), 2);
    EXPECT_EQ(beam->lineRen->GetPosition(0), beam->StartPoint());
    EXPECT_EQ(beam->lineRen->GetPosition(1), beam->EndPoint());
    EXPECT_NEAR(beam->lineRen->sharedMaterial()->mainTextureScale.x, beam->beamMaxLength / beam->textureLengthScale,
                1e-3f);
    EXPECT_NEAR(glm::dot(beam->beamStart->transform().forward(), Vector3(0, 0, 1)), 1.f, 1e-4f);
    EXPECT_NEAR(glm::dot(beam->beamEnd->transform().forward(), Vector3(0, 0, -1)), 1.f, 1e-4f);
}

TEST_F(BeamCastTest, TheFirstObstacleInTheBeamMaskStopsIt) {
    Wall(6.f, "Player");  // not in the mask
    Wall(10.f, "Obstacle");
    beam->ShowBeam();
    EXPECT_NEAR(BeamLength(), 10.f, 1e-3f);
    beam->beamMaxLength = 8.f;  // out of reach again
    beam->AdjustBeam();
    EXPECT_NEAR(BeamLength(), 8.f, 1e-3f);
}

TEST_F(BeamCastTest, DirectionComesFromThePivotAroundThePlayersHorizontalFacing) {
    struct Case {
        Vector3 pivot;     // local angles
        float playerYaw;   // the player is also pitched by 15 degrees, which never counts
        float offsetC;
        Vector3 expected;
    };
    const float c30 = std::cos(30.f * kDeg2Rad), s30 = std::sin(30.f * kDeg2Rad);
    const Case cases[] = {
        {{0, 0, 0}, 0, 1, {0, 0, 1}},
        {{0, 30, 0}, 0, 1, {s30, 0, c30}},       // turned right
        {{-30, 0, 0}, 0, 1, {0, s30, c30}},      // tilted up
        {{-30, 0, 0}, 90, 1, {c30, s30, 0}},     // tilted up, facing +x
        {{0, 30, 0}, 90, 1, {c30, 0, -s30}},
        {{20, -40, 0}, 0, 0, {0, 0, 1}},         // offset 0: the facing alone
        {{20, -40, 0}, 90, 0, {1, 0, 0}},
        {{0, 15, 0}, 0, 2, {s30, 0, c30}},       // the offset scales the angles
    };
    for (const Case& c : cases) {
        pivot->SetLocalAngles(c.pivot);
        player->transform().SetEulerAngles({15.f, c.playerYaw, 0.f});
        beam->anglesOffsetC = c.offsetC;
        const Vector3 d = beam->CalculateDirection();
        EXPECT_NEAR(glm::distance(d, c.expected), 0.f, 1e-4f)
            << c.pivot.x << "," << c.pivot.y << " yaw " << c.playerYaw << " offset " << c.offsetC << " -> " << d.x
            << "," << d.y << "," << d.z;
    }
}

TEST_F(BeamCastTest, TheSweepReachesHalfItsRadiusPastTheEnd) {
    Wall(10.f, "Obstacle");
    const float r = beam->castRadius, ballR = 0.3f;
    // The sweep's sphere stops r/2 past the wall; its surface reaches 1.5 r past it.
    TestHover* inReach = Ball(10.f + 1.5f * r + ballR - 0.1f);
    TestHover* outOfReach = Ball(10.f + 1.5f * r + ballR + 0.1f + 3.f * r);
    world->RunFrame();  // made available
    beam->ShowBeam();
    ASSERT_NEAR(BeamLength(), 10.f, 1e-3f);
    const std::vector<HoverObject*> swept = beam->SweepHovers();
    ASSERT_EQ(swept.size(), 1u);
    EXPECT_EQ(swept[0], inReach);
    EXPECT_TRUE(inReach->underBeam);
    EXPECT_FALSE(outOfReach->underBeam);
}

TEST_F(BeamCastTest, OnlyObjectsTaggedHoverAtOrAboveTheHitCount) {
    // A collider below a tagged hover object counts for it.
    TestHover* parent = Ball(5.f);
    SceneObject* child = SceneObject::Create("Part", &parent->gameObject());
    child->transform().SetLocalPosition({0.f, 0.f, 1.f});
    child->SetLayer(LayerMask::NameToLayer("HoverProp"));
    child->AddComponent<SphereCollider>()->SetRadius(0.3f);
    // Not yet available, so untagged: the beam rests on it without effect.
    TestHover* dormant = Ball(3.f, false);
    world->RunFrame();
    ASSERT_EQ(parent->gameObject().tag(), "Hover");
    ASSERT_NE(dormant->gameObject().tag(), "Hover");

    dormant->gameObject().SetLayer(LayerMask::NameToLayer("HoverProp"));  // swept, not blocking
    parent->gameObject().SetLayer(LayerMask::NameToLayer("HoverProp"));
    beam->ShowBeam();
    const std::vector<HoverObject*> swept = beam->SweepHovers();
    ASSERT_EQ(swept.size(), 2u);  // once per collider
    EXPECT_EQ(swept[0], parent);
    EXPECT_EQ(swept[1], parent);
    EXPECT_TRUE(parent->underBeam);
    EXPECT_FALSE(dormant->underBeam);

    world->RunFrames(5);
    EXPECT_LT(parent->Health(), 1.f);
    EXPECT_FLOAT_EQ(dormant->Health(), 1.f);
}

TEST_F(BeamCastTest, APressSweepsInItsOwnFrame) {
    TestHover* ball = Ball(5.f);
    world->RunFrame();
    testing_support::Script(*world).Press({100, 100});
    world->RunFrame();
    ASSERT_TRUE(hand->onBeam());
    EXPECT_NEAR(ball->Health(), 1.f - 2.f / 60.f, 1e-5f);
}

TEST_F(BeamCastTest, ShowingTwiceMakesOneSetOfPiecesAndHidingRemovesThem) {
    beam->ShowBeam();
    beam->ShowBeam();
    world->RunFrame();
    EXPECT_EQ(Count("BeamStart(Clone)"), 1);
    EXPECT_EQ(Count("BeamLine(Clone)"), 1);
    EXPECT_EQ(Count("BeamEnd(Clone)"), 1);
    beam->HideBeam();
    EXPECT_FALSE(beam->IsShown);
    world->RunFrame();
    EXPECT_EQ(Count("BeamStart(Clone)") + Count("BeamLine(Clone)") + Count("BeamEnd(Clone)"), 0);
    EXPECT_FALSE(beam->beamStart || beam->beamLine || beam->beamEnd || beam->lineRen);
}

TEST_F(BeamCastTest, HidingPushesWhatHoversNowAndOnlyWhenShown) {
    TestHover* lifted = Ball(5.f);
    TestHover* charging = Ball(7.f);
    world->RunFrame();
    lifted->SetHealth(0.f);
    lifted->SetCharge(0.9f);
    lifted->HoverOn();
    charging->SetHealth(0.f);
    charging->SetCharge(0.3f);  // below the threshold
    auto& hovers = game::GameManager::Instance->Hovers;
    ASSERT_EQ(hovers.size(), 1u);

    beam->HideBeam();  // hidden: nothing happens
    EXPECT_EQ(hovers.size(), 1u);
    EXPECT_FLOAT_EQ(lifted->Charge(), 0.9f);

    beam->beamMaxLength = 20.f;
    beam->ShowBeam();
    beam->HideBeam();
    EXPECT_TRUE(hovers.empty());
    EXPECT_FLOAT_EQ(lifted->Charge(), 0.f);
    EXPECT_TRUE(lifted->onPush());
    EXPECT_FLOAT_EQ(charging->Charge(), 0.3f);
    EXPECT_FALSE(charging->onPush());
}

TEST_F(BeamCastTest, TheTextureRunsOnAcrossBeams) {
    beam->ShowBeam();
    world->RunFrame();
    const float first = beam->lineRen->sharedMaterial()->mainTextureOffset.x;
    EXPECT_LT(first, 0.f);
    world->RunFrame();
    EXPECT_NEAR(beam->lineRen->sharedMaterial()->mainTextureOffset.x, first - beam->textureScrollSpeed / 60.f, 1e-5f);
    beam->HideBeam();
    world->RunFrame();
    beam->ShowBeam();  // a new line piece, one step on from where the last one stopped
    EXPECT_NEAR(beam->lineRen->sharedMaterial()->mainTextureOffset.x, first - 2.f * beam->textureScrollSpeed / 60.f,
                1e-5f);
}

} // namespace beam_cast_test
