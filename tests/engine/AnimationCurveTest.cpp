#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurveTest, PassesThroughEveryKey) {
    AnimationCurve curve({{0.f, 1.f, 0.f, 3.f}, {0.4f, -2.f, 5.f, -1.f}, {1.f, 0.5f, 2.f, 0.f}});
    for (const Keyframe& k : curve.keys) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value) << "t=" << k.time;
}

TEST(AnimationCurveTest, SegmentSlopesAsTangentsInterpolateLinearly) {
    // Piecewise linear: 0 -> 1 over [0, 1], then 1 -> -1 over [1, 3]; the middle key's
    // in and out tangents differ.
    AnimationCurve curve({{0.f, 0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, -1.f}, {3.f, -1.f, -1.f, 0.f}});
    const std::pair<float, float> points[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f},
                                              {1.5f, 0.5f},   {2.f, 0.f},   {2.75f, -0.75f}};
    for (auto [t, v] : points) EXPECT_NEAR(curve.Evaluate(t), v, 1e-6f) << "t=" << t;

    AnimationCurve line = AnimationCurve::Linear(2.f, 10.f, 4.f, 0.f);
    EXPECT_NEAR(line.Evaluate(2.5f), 7.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(3.f), 5.f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(3.9f), 0.5f, 1e-5f);
    // Given the other way round it is the same line.
    EXPECT_NEAR(AnimationCurve::Linear(4.f, 0.f, 2.f, 10.f).Evaluate(2.5f), 7.5f, 1e-5f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegmentScaledByItsLength) {
    // Flat ends ease in and out: Hermite basis h01(s) = 3s^2 - 2s^3.
    AnimationCurve ease({{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}});
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    // A slope of 2 leaving (0, 0) over a segment 2 long, flat into (2, 0): at s = 0.5,
    // h10(0.5) * length * slope = 0.125 * 2 * 2.
    AnimationCurve bump({{0.f, 0.f, 0.f, 2.f}, {2.f, 0.f, 0.f, 0.f}});
    EXPECT_NEAR(bump.Evaluate(1.f), 0.5f, 1e-6f);
    // An infinite tangent holds the left key's value across the segment.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0.f, 3.f, 0.f, inf}, {1.f, 7.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 3.f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.f), 7.f);
}

TEST(AnimationCurveTest, HoldsEndValuesOutsideTheKeys) {
    // Steep end tangents must not extrapolate.
    AnimationCurve curve({{0.f, 1.f, 8.f, 8.f}, {1.f, 0.2f, -8.f, -8.f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-5.f), 1.f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.001f), 1.f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.001f), 0.2f);
    EXPECT_FLOAT_EQ(curve.Evaluate(100.f), 0.2f);

    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    AnimationCurve single({{0.5f, 4.f, 1.f, 1.f}});
    EXPECT_FLOAT_EQ(single.Evaluate(-1.f), 4.f);
    EXPECT_FLOAT_EQ(single.Evaluate(9.f), 4.f);
    AnimationCurve constant = AnimationCurve::Constant(0.f, 1.f, 0.3f);
    EXPECT_FLOAT_EQ(constant.Evaluate(0.5f), 0.3f);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(1.f, 2.f, 1.f, 5.f).Evaluate(3.f), 2.f);
}

TEST(AnimationCurveTest, KeysFromDataInAnyOrderAndAddedKeys) {
    AnimationCurve loaded;
    loaded.keys = {{1.f, 0.f, -1.f, 0.f}, {0.f, 1.f, 0.f, -1.f}};  // written directly, as a loader does
    EXPECT_NEAR(loaded.Evaluate(0.25f), 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(loaded.Evaluate(-1.f), 1.f);

    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.f, 10.f), 0);
    EXPECT_EQ(curve.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(curve.AddKey(Keyframe{0.5f, 5.f, 0.f, 0.f}), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 99.f), -1);  // a key already sits there
    ASSERT_EQ(curve.keys.size(), 3u);
    EXPECT_FLOAT_EQ(curve.keys[1].value, 5.f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.f);

    EXPECT_EQ(loaded.AddKey(0.5f, 0.5f), 1);  // sorts the loaded keys before inserting
    EXPECT_FLOAT_EQ(loaded.keys[0].time, 0.f);
    EXPECT_FLOAT_EQ(loaded.keys[2].time, 1.f);
}

// Sets fields by name, the way the scene loader fills data.
struct Setter {
    std::map<std::string, float> floats;
    std::vector<Keyframe> keys;
    std::vector<std::string> seen;
    void operator()(const char* name, float& field) {
        seen.push_back(name);
        field = floats.at(name);
    }
    void operator()(const char* name, std::vector<Keyframe>& field) {
        seen.push_back(name);
        field = keys;
    }
};

TEST(AnimationCurveTest, FieldsNameEachMember) {
    Setter setter{{{"time", 1.f}, {"value", 2.f}, {"inTangent", 3.f}, {"outTangent", 4.f}}, {}, {}};
    Keyframe key;
    key.Fields(setter);
    EXPECT_EQ(key, (Keyframe{1.f, 2.f, 3.f, 4.f}));

    setter.keys = {key};
    AnimationCurve curve;
    curve.Fields(setter);
    EXPECT_EQ(setter.seen, (std::vector<std::string>{"time", "value", "inTangent", "outTangent", "keys"}));
    EXPECT_EQ(curve.keys, setter.keys);
}

} // namespace
