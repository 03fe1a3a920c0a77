#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "game/autoplay/AutoAim.h"

using engine::Vector2;
using engine::Vector3;

namespace auto_aim_test {

// The beam's direction for pivot angles, as the hand's beam works it out: the angles
// (times the offset factor) turn the player's horizontal facing.
Vector3 BeamFor(const Vector2& pivot, const Vector3& facing, float c) {
    Vector3 f(facing.x, 0.f, facing.z);
    const engine::Quaternion r = engine::EulerToQuat(Vector3(pivot.x * c, pivot.y * c, 0.f));
    return engine::SafeNormalize(engine::LookRotation(engine::SafeNormalize(f)) * (r * engine::Vectors::Forward));
}

TEST(AutoAimTest, PivotAnglesPointTheBeamAlongTheDirection) {
    struct Case {
        Vector3 dir, facing;
        float c;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 1}, 1.f},       {{0.3f, 0.2f, 1}, {0, 0, 1}, 1.f},  {{-0.5f, -0.3f, 1}, {0, 0, 1}, 1.f},
        {{1, 0.4f, 0.2f}, {1, 0, 0}, 1.f}, {{0.2f, -0.1f, 1}, {0.3f, 0.5f, 1}, 1.f}, {{-1, 0.2f, -1}, {-1, 0, -0.8f}, 0.5f},
    };
    for (const Case& k : cases) {
        const auto a = game::AutoAim::PivotAngles(k.dir, k.facing, k.c);
        ASSERT_TRUE(a);
        const Vector3 beam = BeamFor(*a, k.facing, k.c);
        const Vector3 want = engine::SafeNormalize(k.dir);
        EXPECT_NEAR(beam.x, want.x, 1e-4f);
        EXPECT_NEAR(beam.y, want.y, 1e-4f);
        EXPECT_NEAR(beam.z, want.z, 1e-4f);
    }
    // Looking up is a negative pitch; to the right a positive yaw.
    const auto up = game::AutoAim::PivotAngles({0, 1, 1}, {0, 0, 1}, 1.f);
    EXPECT_NEAR(up->x, -45.f, 1e-3f);
    const auto right = game::AutoAim::PivotAngles({1, 0, 1}, {0, 0, 1}, 1.f);
    EXPECT_NEAR(right->y, 45.f, 1e-3f);
    EXPECT_FALSE(game::AutoAim::PivotAngles({0, 0, 0}, {0, 0, 1}, 1.f));
    EXPECT_FALSE(game::AutoAim::PivotAngles({0, 0, 1}, {0, 1, 0}, 1.f));
    EXPECT_FALSE(game::AutoAim::PivotAngles({0, 0, 1}, {0, 0, 1}, 0.f));
}

TEST(AutoAimTest, DragTurnsThePivotAsTheHandReadsIt) {
    // The hand turns yaw by dx * speedByX * step and pitch by -dy * speedByY * step.
    const float sx = 12.f, sy = 8.f, step = 1.f / 60.f;
    const Vector2 drag = game::AutoAim::DragFor({3.f, -5.f}, sx, sy, step);
    EXPECT_NEAR(-drag.y * sy * step, 3.f, 1e-4f);
    EXPECT_NEAR(drag.x * sx * step, -5.f, 1e-4f);
    EXPECT_EQ(game::AutoAim::DragFor({3.f, 5.f}, sx, sy, 0.f), Vector2(0.f));
}

// A body at rest pushed along the throw direction with the push's acceleration, and
// pulled by gravity, passes through the target.
TEST(AutoAimTest, AThrowReachesItsTarget) {
    const Vector3 g(0.f, -9.81f, 0.f);
    struct Case {
        Vector3 from, to;
        float force;
    };
    const Case cases[] = {{{0, 2, 5}, {1, 1, 14}, 55.f}, {{0, 2, 5}, {-3, 8, 16}, 60.f}, {{2, 3, 4}, {0, 0, 12}, 30.f}};
    for (const Case& k : cases) {
        const auto dir = game::AutoAim::ThrowDirection(k.from, k.to, k.force, g);
        ASSERT_TRUE(dir);
        EXPECT_NEAR(glm::length(*dir), 1.f, 1e-5f);
        const float t = game::AutoAim::ThrowTime(k.from, k.to, k.force, g);
        ASSERT_TRUE(std::isfinite(t));
        // Fine steps of the motion under both accelerations.
        Vector3 p = k.from, v(0.f);
        const float h = 0.0005f;
        float closest = 1e9f;
        for (float s = 0.f; s < t * 1.5f; s += h) {
            v += (*dir * k.force + g) * h;
            p += v * h;
            closest = std::min(closest, glm::length(p - k.to));
        }
        EXPECT_LT(closest, 0.05f);
    }
    // Gravity wins over a push too weak to lift the body towards a point above.
    EXPECT_FALSE(game::AutoAim::ThrowDirection({0, 0, 0}, {0, 10, 0}, 5.f, g));
    EXPECT_FALSE(game::AutoAim::ThrowDirection({1, 1, 1}, {1, 1, 1}, 50.f, g));
}

} // namespace auto_aim_test
