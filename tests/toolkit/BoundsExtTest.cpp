/*
 * Checks the box helpers: extremes per axis, total boxes, distances, growing a box, gathering
 * boxes from an object tree, and fitting a box collider to a world box. The first tests work on
 * plain values without a world. The tree tests build objects in a fresh world and mix real
 * colliders with a test renderer whose box is set by hand, so the expected order and sizes can be
 * worked out on paper.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestWorld.h"
#include "ToolkitTestUtil.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "toolkit/ext/BoundsExt.h"
#include "toolkit/ext/BoxColliderExt.h"

using engine::Bounds;
using engine::SceneObject;
using engine::Vector3;
using toolkit::Axis;
using toolkit::BoundsExt;
using toolkit::BoundsType;
using toolkit::BoxColliderExt;
using toolkit::RangeF;
using toolkit_test::Near;

namespace bounds_ext_test {

// A renderer whose world box is whatever the test sets.
class BoundsTestRenderer : public engine::Renderer {
public:
    // Set directly by the test and returned as it is, so the object's position does not move it.
    Bounds box;
    Bounds bounds() const override { return box; }
};
SKY_COMPONENT(BoundsTestRenderer, engine::Renderer);

// In the order of the enum values, which also serve as indexes into the array from
// GetExtremesArray.
const Axis kAxes[] = {Axis::X, Axis::Y, Axis::Z};

TEST(BoundsExt, EmptyListHasZeroExtremesAndAZeroBoxAtTheOrigin) {
    const std::vector<Bounds> none;
    for (Axis axis : kAxes) EXPECT_EQ(BoundsExt::GetExtremes(none, axis), RangeF(0, 0));
    EXPECT_EQ(BoundsExt::GetTotalBounds(none), Bounds(Vector3(0.f), Vector3(0.f)));
    const auto all = BoundsExt::GetAllExtremes(none);
    ASSERT_EQ(all.size(), 3u);
    for (const auto& [axis, range] : all) EXPECT_EQ(range, RangeF(0, 0));
    for (const RangeF& r : BoundsExt::GetExtremesArray(none)) EXPECT_EQ(r, RangeF(0, 0));
}

TEST(BoundsExt, ExtremesAndTotalOfSeveralBoxes) {
    // All of it away from the origin, so the extremes cannot come from a zero start.
    const std::vector<Bounds> boxes = {
        Bounds({10, 10, 10}, {2, 2, 2}),
        Bounds({15, 11, 9}, {2, 4, 2}),
        Bounds({12, 10, 10}, {1, 1, 1}),
    };
    // On X the boxes span 9 to 11, 14 to 16 and 11.5 to 12.5, so the range is the lowest minimum
    // and the highest maximum, 9 to 16.
    EXPECT_EQ(BoundsExt::GetExtremes(boxes, Axis::X), RangeF(9, 16));
    EXPECT_EQ(BoundsExt::GetExtremes(boxes, Axis::Y), RangeF(9, 13));
    EXPECT_EQ(BoundsExt::GetExtremes(boxes, Axis::Z), RangeF(8, 11));
    // An axis outside the enum gives a zero range, both for a list and for a single box.
    EXPECT_EQ(BoundsExt::GetExtremes(boxes, static_cast<Axis>(5)), RangeF(0, 0));
    EXPECT_EQ(BoundsExt::GetExtremes(boxes[1], static_cast<Axis>(-1)), RangeF(0, 0));
    EXPECT_EQ(BoundsExt::GetExtremes(boxes[1], Axis::Y), RangeF(9, 13));

    const Bounds total = BoundsExt::GetTotalBounds(boxes);
    // The center is the middle of each range, as (9 + 16) / 2 = 12.5 on X, and the size is its
    // length, 16 - 9 = 7.
    EXPECT_TRUE(Near(total.center, {12.5f, 11.f, 9.5f}));
    EXPECT_TRUE(Near(total.size, {7.f, 4.f, 3.f}));

    const auto all = BoundsExt::GetAllExtremes(boxes);
    const auto array = BoundsExt::GetExtremesArray(boxes);
    for (Axis axis : kAxes) {
        EXPECT_EQ(all.at(axis), BoundsExt::GetExtremes(boxes, axis));
        EXPECT_EQ(array[static_cast<size_t>(axis)], BoundsExt::GetExtremes(boxes, axis));
    }
    EXPECT_EQ(all.begin()->first, Axis::X);
}

TEST(BoundsExt, OneBoxMeasures) {
    const Bounds box({1, 2, 3}, {4, 5, 6});
    // The rectangle is the footprint on X and Z: it starts at 1 - 2 = -1 and 3 - 3 = 0 and
    // measures 4 by 6. Y plays no part.
    EXPECT_EQ(BoundsExt::GetSquare(box), engine::Rect(-1, 0, 4, 6));

    const Bounds unit(Vector3(0.f), Vector3(2.f));
    // A point inside is at distance 0. Outside, the distance runs to the nearest point of the box:
    // (4, 5, 1) is 3 past the X face and 4 past the Y face, which makes 5.
    EXPECT_EQ(BoundsExt::Distance(unit, {0.5f, -0.5f, 0.f}), 0.f);
    EXPECT_FLOAT_EQ(BoundsExt::Distance(unit, {4, 0, 0}), 3.f);
    EXPECT_FLOAT_EQ(BoundsExt::Distance(unit, {4, 5, 1}), 5.f);

    const Bounds expanded = BoundsExt::Expanded(unit, {1, 0, 2});
    // Expanded adds the amount once to the whole size, 2 + 1 = 3, while Extended adds it on both
    // sides, 2 + 1 + 1 = 4.
    EXPECT_EQ(expanded, Bounds(Vector3(0.f), {3, 2, 4}));
    const Bounds extended = BoundsExt::Extended(unit, {1, 0, 2});
    EXPECT_EQ(extended, Bounds(Vector3(0.f), {4, 2, 6}));
    EXPECT_EQ(extended.max(), unit.max() + Vector3(1, 0, 2));
}

TEST(BoundsExt, HierarchyBoxesComeInSearchOrderWithEveryRenderer) {
    auto world = testing_support::MakeWorld();
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root);
    SceneObject* grandchild = SceneObject::Create("grandchild", child);
    SceneObject* second = SceneObject::Create("second", root);
    auto add = [](SceneObject* on, float x) {
        on->AddComponent<BoundsTestRenderer>()->box = Bounds({x, 0, 0}, Vector3(1.f));
    };
    // Added out of tree order on purpose: the result must follow the tree, parent before children,
    // and not the order of creation.
    add(second, 4);
    add(grandchild, 2);
    add(child, 1);
    add(child, 1.5f);
    add(root, 0);
    // An inactive branch still counts, so its three boxes stay in the lists below.
    child->SetActive(false);

    const auto boxes = BoundsExt::GetBounds(root, BoundsType::Renderer);
    std::vector<float> xs;
    for (const Bounds& b : boxes) xs.push_back(b.center.x);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 1.5f, 2, 4}));
    EXPECT_EQ(BoundsExt::GetBounds(root, BoundsType::Mixed), boxes);
    EXPECT_EQ(BoundsExt::GetBounds(child, BoundsType::Renderer).size(), 3u);
    EXPECT_TRUE(BoundsExt::GetBounds(nullptr, BoundsType::Renderer).empty());

    const Bounds total = BoundsExt::GetTotalBounds(root, BoundsType::Renderer);
    // The unit boxes reach from -0.5 to 4.5 on X, hence center 2 and size 5.
    EXPECT_TRUE(Near(total.center, {2.f, 0.f, 0.f}));
    EXPECT_TRUE(Near(total.size, {5.f, 1.f, 1.f}));
}

TEST(BoundsExt, CollidersComeBeforeRenderersAndMixedHasBoth) {
    auto world = testing_support::MakeWorld();
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root);
    root->transform().SetPosition({10, 0, 0});
    child->AddComponent<BoundsTestRenderer>()->box = Bounds({-5, 0, 0}, Vector3(1.f));
    auto* childBox = child->AddComponent<engine::BoxCollider>();
    childBox->SetCenter({0, 1, 0});
    childBox->SetSize({2, 2, 2});
    root->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
    root->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});

    const auto colliders = BoundsExt::GetBounds(root, BoundsType::Collider);
    ASSERT_EQ(colliders.size(), 3u);
    // The root's two colliders come first, in the order they were added, then the child's, whose
    // center is the inherited position plus its own offset of 1 on Y.
    EXPECT_TRUE(Near(colliders[0].size, Vector3(4.f)));
    EXPECT_TRUE(Near(colliders[1].size, Vector3(1.f)));
    EXPECT_TRUE(Near(colliders[2].center, {10, 1, 0}));

    const auto mixed = BoundsExt::GetBounds(root, BoundsType::Mixed);
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_EQ(mixed.back(), Bounds({-5, 0, 0}, Vector3(1.f)));
    EXPECT_EQ(BoundsExt::GetBounds(root, BoundsType::Renderer).size(), 1u);

    const Bounds total = BoundsExt::GetTotalBounds(root, BoundsType::Mixed);
    // The renderer gives the lowest X, -5 - 0.5, and the root's box of size 4 the highest, 10 + 2.
    EXPECT_TRUE(Near(total.min(), {-5.5f, -2.f, -2.f}));
    EXPECT_TRUE(Near(total.max(), {12.f, 2.f, 2.f}));
}

TEST(BoxColliderExt, SetBoundsFitsAnUnrotatedUnitObjectToAWorldBox) {
    auto world = testing_support::MakeWorld();
    SceneObject* obj = SceneObject::Create("box");
    obj->transform().SetPosition({1, 2, 3});
    auto* box = obj->AddComponent<engine::BoxCollider>();
    const Bounds target({4, 4, 4}, {2, 3, 4});
    BoxColliderExt::SetBounds(box, target);
    // The collider's center is local, so it is the target's center less the object's position: 4 -
    // 1, 4 - 2, 4 - 3.
    EXPECT_TRUE(Near(box->center(), {3, 2, 1}));
    EXPECT_EQ(box->size(), Vector3(2, 3, 4));
    EXPECT_TRUE(Near(box->bounds().center, target.center));
    EXPECT_TRUE(Near(box->bounds().size, target.size));

    // Scale is not taken into account: the box then no longer matches.
    obj->transform().SetLocalScale(Vector3(2.f));
    BoxColliderExt::SetBounds(box, target);
    EXPECT_FALSE(Near(box->bounds().size, target.size));
    // A null collider is accepted and the call simply returns.
    BoxColliderExt::SetBounds(nullptr, target);
}

} // namespace bounds_ext_test
