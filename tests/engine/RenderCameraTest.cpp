/*
 * Checks the camera's mapping from world space to a 400 by 800 screen, its depth range, and the
 * way back from a pixel to a ray. SetUp makes one camera in a new world, Place poses it, and the
 * tests then project points or cast rays. The screen size is static state, so TearDown puts 1080
 * by 2340 back.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class RenderCamera : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = testing_support::MakeWorld();
        Screen::SetSize(400, 800);
        cam_ = world_->CreateObject("Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        world_.reset();
        Screen::SetSize(1080, 2340);
    }
    Camera& Place(const Vector3& pos, const Vector3& euler) {
        cam_->transform().SetPosition(pos);
        cam_->transform().SetEulerAngles(euler);
        return *cam_;
    }

    std::unique_ptr<World> world_;
    // Points into world_, which holds the camera's object, so it must not be used after the world
    // is reset.
    Camera* cam_ = nullptr;
};

} // namespace

TEST_F(RenderCamera, APointStraightAheadLandsInTheScreenCentre) {
    struct Case {
        Vector3 position, euler, ahead;
    };
    // Forward is +z turned by the Euler angles: yaw 90 looks along +x, pitch 90 looks down.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}},
        {{1, 2, 3}, {0, 90, 0}, {11, 2, 3}},
        {{0, 5, 0}, {90, 0, 0}, {0, -1, 0}},
        {{0, 0, 0}, {0, 180, 0}, {0, 0, -7}},
        {{-2, 1, 4}, {30, -45, 10}, Vector3(-2, 1, 4) + EulerToQuat({30, -45, 10}) * Vector3(0, 0, 6)},
    };
    for (const Case& c : cases) {
        const Vector3 s = Place(c.position, c.euler).WorldToScreenPoint(c.ahead);
        EXPECT_NEAR(s.x, 200.f, 1e-2f) << "yaw " << c.euler.y << " pitch " << c.euler.x;
        EXPECT_NEAR(s.y, 400.f, 1e-2f) << "yaw " << c.euler.y << " pitch " << c.euler.x;
        // Depth equals plain distance only because the point lies on the view axis; the second
        // case gives 11 - 1 = 10.
        EXPECT_NEAR(s.z, glm::length(c.ahead - c.position), 1e-3f);
    }
}

TEST_F(RenderCamera, RightIsRightAndUpIsUpWithTheOriginBottomLeft) {
    Camera& c = Place({0, 0, 0}, {0, 0, 0});
    EXPECT_GT(c.WorldToScreenPoint({1, 0, 5}).x, 200.f);
    EXPECT_LT(c.WorldToScreenPoint({-1, 0, 5}).x, 200.f);
    EXPECT_GT(c.WorldToScreenPoint({0, 1, 5}).y, 400.f);
    EXPECT_LT(c.WorldToScreenPoint({0, -1, 5}).y, 400.f);
    // The top edge of the view sits at half the vertical field of view.
    const float t = std::tan(c.fieldOfView * 0.5f * kDeg2Rad);
    // At depth 5 the view reaches 5 * t above the axis, so this point lands on the top row, 800.
    EXPECT_NEAR(c.WorldToScreenPoint({0, 5 * t, 5}).y, 800.f, 1e-2f);
    EXPECT_NEAR(c.WorldToScreenPoint({5 * t * 0.5f, 0, 5}).x, 400.f, 1e-2f);  // aspect 1:2
}

TEST_F(RenderCamera, ProjectionMapsNearAndFarToGlDepth) {
    Camera& c = Place({0, 0, 0}, {0, 0, 0});
    // The camera sits at the origin facing +z, so z is directly the distance ahead. Dividing by w
    // turns clip space into the -1 to 1 range.
    auto ndcZ = [&](float z) {
        const Vector4 clip = c.ProjectionMatrix() * c.ViewMatrix() * Vector4(0, 0, z, 1);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcZ(c.nearClip), -1.f, 1e-4f);
    EXPECT_NEAR(ndcZ(c.farClip), 1.f, 1e-3f);
    EXPECT_LT(ndcZ(10.f), ndcZ(20.f));
}

TEST_F(RenderCamera, ScreenPointToRayAndBackMeetTheSamePixel) {
    Camera& c = Place({3, 1, -2}, {15, 40, 0});
    EXPECT_NEAR(glm::dot(c.ScreenPointToRay({200, 400}).direction, c.transform().forward()), 1.f, 1e-5f);
    for (const Vector2 px : {Vector2(10, 20), Vector2(390, 700), Vector2(123, 456)}) {
        const Ray r = c.ScreenPointToRay(px);
        // Points along one ray share a pixel, so the distance of 12 does not affect the expected
        // result.
        const Vector3 s = c.WorldToScreenPoint(r.origin + r.direction * 12.f);
        EXPECT_NEAR(s.x, px.x, 0.05f);
        EXPECT_NEAR(s.y, px.y, 0.05f);
    }
}
