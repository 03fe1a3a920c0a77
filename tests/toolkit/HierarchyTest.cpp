/*
 * Checks the searches and edits that Handy and GameObjectExt offer on a tree of scene objects:
 * downward, level by level, and upward through the parents. The fixture builds the same small tree
 * for each test, with repeated names and layers and one inactive branch, and the tests add marker
 * components, tags or objects to it. Many checks compare pointers rather than names, since two
 * objects share the name "Body". GameObjectExt is called beside Handy to show that both give
 * matching results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "toolkit/ext/GameObjectExt.h"
#include "toolkit/ext/Handy.h"

using engine::LayerMask;
using engine::SceneObject;
using toolkit::GameObjectExt;
using toolkit::Handy;

namespace hierarchy_test {

class HierMarker : public engine::Component {};
// Derives from HierMarker so that tests can show a search for the base type also finds derived
// components.
class HierSpecialMarker : public HierMarker {};
class HierOther : public engine::Component {};
SKY_COMPONENT(HierMarker, engine::Component);
SKY_COMPONENT(HierSpecialMarker, HierMarker);
SKY_COMPONENT(HierOther, engine::Component);

// Keeps the order and any repeated names, so a comparison checks the search order as well as the
// contents.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects) out.push_back(o->name());
    return out;
}

// Lists the name of the object that owns each component, in result order. The entries must not be
// null, as they are dereferenced.
template <class T>
std::vector<std::string> OwnerNames(const std::vector<T*>& components) {
    std::vector<std::string> out;
    for (const T* c : components) out.push_back(c->gameObject().name());
    return out;
}

using Strings = std::vector<std::string>;

// root
// ├── a      (layer 5, inactive)
// │   ├── a1 (named "Body", layer 31)
// │   └── a2
// └── b      (named "Body", layer 5)
//     └── b1 (layer 31)
class HierarchyTest : public ::testing::Test {
protected:
    // Creation order fixes sibling order, a before b and a1 before a2, and the expected search
    // results rely on it. SetLayer changes one object only: a2 does not take layer 5 from a.
    void SetUp() override {
        world = testing_support::MakeWorld();
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", root);
        a1 = SceneObject::Create("Body", a);
        a2 = SceneObject::Create("a2", a);
        b = SceneObject::Create("Body", root);
        b1 = SceneObject::Create("b1", b);
        a->SetLayer(5);
        b->SetLayer(5);
        a1->SetLayer(31);
        b1->SetLayer(31);
        // With a switched off, the expected results also prove that searches go through inactive
        // objects.
        a->SetActive(false);
    }

    std::unique_ptr<engine::World> world;
    // Plain pointers that own nothing. Once an object is destroyed its pointer dangles, so tests
    // that go that far watch it through engine::Ref.
    SceneObject *root, *a, *a1, *a2, *b, *b1;
};

// Pre-order means an object comes before its children, and a whole branch before the next sibling.
// GetChildren stops at the direct children. The overloads filter by name, by layer number or by
// layer mask, and the optional last flag says whether the start object may be in the result.
TEST_F(HierarchyTest, GetAllChildrenIsPreOrderWithTheParentOnlyWhenIncluded) {
    EXPECT_EQ(Names(Handy::GetChildren(root)), (Strings{"a", "Body"}));
    EXPECT_EQ(Names(Handy::GetAllChildren(root)), (Strings{"root", "a", "Body", "a2", "Body", "b1"}));
    EXPECT_EQ(Names(Handy::GetAllChildren(root, false)), (Strings{"a", "Body", "a2", "Body", "b1"}));
    EXPECT_TRUE(Handy::GetAllChildren(b1, false).empty());
    EXPECT_EQ(Handy::GetAllChildren(b1, true), std::vector<SceneObject*>{b1});

    // A string literal is a name, not the include flag.
    EXPECT_EQ(Handy::GetAllChildren(root, "Body"), (std::vector<SceneObject*>{a1, b}));
    // b has the right name but is excluded by the flag, and b1 does not match, so nothing is left.
    EXPECT_EQ(Handy::GetAllChildren(b, std::string("Body"), false), std::vector<SceneObject*>{});
    // The argument type picks the meaning: a signed int is a layer number, an unsigned one is a
    // mask. The 5 means layer 5, and 1u << 31 means the bit of layer 31.
    EXPECT_EQ(Handy::GetAllChildren(root, 5), (std::vector<SceneObject*>{a, b}));
    EXPECT_EQ(Handy::GetAllChildren(root, 1u << 31), (std::vector<SceneObject*>{a1, b1}));
    EXPECT_EQ(Handy::GetAllChildren(b1, LayerMask((1u << 31) | (1u << 5)), true), std::vector<SceneObject*>{b1});
    EXPECT_EQ(Handy::GetAllChildren(root, 31, false).size(), 2u);
    // Layers run from 0 to 31, so number 40 matches no object.
    EXPECT_TRUE(Handy::GetAllChildren(root, 40).empty());

    EXPECT_TRUE(Handy::GetAllChildren(nullptr).empty());
    EXPECT_TRUE(Handy::GetChildren(nullptr).empty());
    EXPECT_EQ(GameObjectExt::GetAllChildren(root, "Body", false), (std::vector<SceneObject*>{a1, b}));
}

TEST_F(HierarchyTest, FindInHierarchyTakesTheFirstMatchOfEachObjectInSearchOrder) {
    // The markers are added in an order unlike the tree's, so the expected order can only come
    // from the walk.
    b1->AddComponent<HierMarker>();
    auto* special = root->AddComponent<HierSpecialMarker>();
    // A second match on root, which must not show up: each object contributes its first match,
    // here the derived one added before.
    root->AddComponent<HierMarker>();
    a2->AddComponent<HierOther>();
    auto* onA1 = a1->AddComponent<HierMarker>();

    const auto all = Handy::FindInHierarchy<HierMarker>(root);
    EXPECT_EQ(OwnerNames(all), (Strings{"root", "Body", "b1"}));
    EXPECT_EQ(all[0], special);  // a derived class counts, one entry per object
    EXPECT_EQ(OwnerNames(Handy::FindInHierarchy<HierMarker>(root, false)), (Strings{"Body", "b1"}));
    // b is named "Body" too but carries no marker, so the filter and the component must both fit.
    EXPECT_EQ(Handy::FindInHierarchy<HierMarker>(root, "Body"), std::vector<HierMarker*>{onA1});
    EXPECT_EQ(OwnerNames(GameObjectExt::FindInHierarchy<HierMarker>(root, 31)), (Strings{"Body", "b1"}));
    // Bit 0 stands for layer 0, which of the marked objects only root has.
    EXPECT_EQ(OwnerNames(GameObjectExt::FindInHierarchy<HierMarker>(root, 1u << 0)), (Strings{"root"}));
    EXPECT_TRUE(Handy::FindInHierarchy<HierSpecialMarker>(root, false).empty());
}

TEST_F(HierarchyTest, FindFirstInHierarchyGoesLevelByLevel) {
    // The first child's subtree has one on a grandchild; the second child has one itself.
    auto* grandchild = a1->AddComponent<HierMarker>();
    auto* child = b->AddComponent<HierMarker>();
    auto* onRoot = root->AddComponent<HierMarker>();

    EXPECT_EQ(Handy::FindFirstInHierarchy<HierMarker>(root), onRoot);
    // b is one level down and a1 two, so b wins, although a pre-order walk would reach a1 first.
    EXPECT_EQ(Handy::FindFirstInHierarchy<HierMarker>(root, false), child);
    EXPECT_EQ(GameObjectExt::FindFirstInHierarchy<HierMarker>(a, false), grandchild);
    EXPECT_EQ(Handy::FindFirstInHierarchy<HierOther>(root), nullptr);
    EXPECT_EQ(Handy::FindFirstInHierarchy<HierMarker>(nullptr), nullptr);
}

TEST_F(HierarchyTest, FindFirstInAscendingStartsAboveUnlessIncluded) {
    auto* onA1 = a1->AddComponent<HierSpecialMarker>();
    auto* onRoot = root->AddComponent<HierMarker>();
    // The marker on a1 itself is skipped and a has none, so the climb ends at root.
    EXPECT_EQ(Handy::FindFirstInAscending<HierMarker>(a1), onRoot);
    EXPECT_EQ(Handy::FindFirstInAscending<HierMarker>(a1, true), onA1);
    // The only special marker sits on the start object, which is left out by default.
    EXPECT_EQ(GameObjectExt::FindFirstInAscending<HierSpecialMarker>(a1), nullptr);
    EXPECT_EQ(Handy::FindFirstInAscending<HierOther>(a1, true), nullptr);
}

TEST_F(HierarchyTest, CheckForParentAcceptsSelfAndAncestorsOnly) {
    EXPECT_TRUE(Handy::CheckForParent(a1, a1));
    EXPECT_TRUE(Handy::CheckForParent(a1, a));
    EXPECT_TRUE(GameObjectExt::CheckForParent(a1, root));
    EXPECT_FALSE(Handy::CheckForParent(a, a1));
    EXPECT_FALSE(Handy::CheckForParent(a1, b));
    EXPECT_FALSE(Handy::CheckForParent(nullptr, root));
    EXPECT_FALSE(Handy::CheckForParent(a1, nullptr));
    // Destruction waits for the end of the frame and no frame runs here, so a is still in the
    // tree; the check must refuse it all the same.
    SceneObject::Destroy(a);
    EXPECT_FALSE(Handy::CheckForParent(a1, a));  // a destroyed object is missing
}

// One overload takes just a name; the other takes name, tag and layer mask, where nullptr or
// nullopt means "not asked". The climb stops at the nearest object that meets all the given
// criteria at once.
TEST_F(HierarchyTest, FindFirstParentMeetsEveryGivenCriterionFromStartUp) {
    root->SetTag("Island");
    b->SetTag("Island");
    engine::Transform* t = &b1->transform();

    EXPECT_EQ(Handy::FindFirstParent(t, std::string_view("b1")), t);  // start itself counts
    EXPECT_EQ(Handy::FindFirstParent(t, std::string_view("root")), &root->transform());
    // The object a exists, but in the other branch and not among the ancestors of b1.
    EXPECT_EQ(Handy::FindFirstParent(t, std::string_view("a")), nullptr);

    EXPECT_EQ(Handy::FindFirstParent(t), nullptr);  // nothing asked, nothing found
    EXPECT_EQ(Handy::FindFirstParent(t, nullptr, nullptr, std::nullopt), nullptr);
    EXPECT_EQ(Handy::FindFirstParent(t, nullptr, "Island"), &b->transform());
    // b is nearer and has the tag but not the name, so the climb goes on to root.
    EXPECT_EQ(Handy::FindFirstParent(t, "root", "Island"), &root->transform());
    // Mask 1u is layer 0. The tagged b is on layer 5, so root is the first to meet both.
    EXPECT_EQ(Handy::FindFirstParent(t, nullptr, "Island", LayerMask(1u)), &root->transform());
    EXPECT_EQ(Handy::FindFirstParent(t, nullptr, nullptr, LayerMask(1u << 31)), t);
    // b has the name but carries the tag "Island", so no single object meets both criteria.
    EXPECT_EQ(Handy::FindFirstParent(t, "Body", "Untagged"), nullptr);
    EXPECT_EQ(Handy::FindFirstParent(nullptr, "root"), nullptr);

    EXPECT_EQ(Handy::FindFirstParentObject(b1, nullptr, "Island"), b);
    EXPECT_EQ(GameObjectExt::FindFirstParentObject(a2, std::string_view("root")), root);
    EXPECT_EQ(GameObjectExt::FindFirstParentObject(a2), nullptr);
    EXPECT_EQ(GameObjectExt::FindFirstParent(a2, "a"), &a->transform());
    EXPECT_EQ(GameObjectExt::FindFirstParent(a2, "b"), nullptr);
    EXPECT_EQ(GameObjectExt::FindFirstParent(&a2->transform(), nullptr, "Island"), &root->transform());
}

TEST_F(HierarchyTest, FindTopParentReturnsTheHighestMatchOnTheWay) {
    SceneObject* deep = SceneObject::Create("deep", b1);
    deep->SetLayer(5);
    // On the way from deep: deep (5), b1 (31), b (5), root (0).
    EXPECT_EQ(Handy::FindTopParent(&deep->transform(), 5), &b->transform());
    // The unsigned argument is a mask again, and b1 is the only object on the way with layer 31.
    EXPECT_EQ(Handy::FindTopParent(&deep->transform(), 1u << 31), &b1->transform());
    // With layers 5 and 0 allowed, deep, b and root all match, and the highest one is returned.
    EXPECT_EQ(Handy::FindTopParent(&deep->transform(), LayerMask((1u << 5) | 1u)), &root->transform());
    EXPECT_EQ(Handy::FindTopParent(&deep->transform(), 7), nullptr);
    // Numbers outside 0 to 31 find nothing.
    EXPECT_EQ(Handy::FindTopParent(&deep->transform(), -1), nullptr);
    EXPECT_EQ(Handy::FindTopParent(&deep->transform(), 32), nullptr);
    EXPECT_EQ(Handy::FindTopParent(nullptr, 5), nullptr);

    EXPECT_EQ(Handy::FindTopParentObject(deep, 31), b1);
    EXPECT_EQ(GameObjectExt::FindTopParentObject(a2, 1u << 5), a);
    EXPECT_EQ(GameObjectExt::FindTopParent(a1, 31), &a1->transform());
    EXPECT_EQ(GameObjectExt::FindTopParent(a1, 0xFFFFFFFFu), &root->transform());
    EXPECT_EQ(GameObjectExt::FindTopParent(a1, 7), nullptr);
}

TEST_F(HierarchyTest, SetUniformLayerCoversTheWholeHierarchy) {
    const int enemy = LayerMask::NameToLayer("Enemy");
    // The layer name must be known, or the checks below would compare against a negative number.
    ASSERT_GE(enemy, 0);
    GameObjectExt::SetUniformLayer(a, "Enemy");
    for (SceneObject* o : {a, a1, a2}) EXPECT_EQ(o->layer(), enemy) << o->name();
    // Only a and what lies below it change; the parent and the sibling keep their layers.
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(b->layer(), 5);

    // An unknown name and a number out of range both leave the whole tree as it was.
    GameObjectExt::SetUniformLayer(root, "NoSuchLayer");
    GameObjectExt::SetUniformLayer(root, 32);
    EXPECT_EQ(a1->layer(), enemy);
    EXPECT_EQ(b1->layer(), 31);

    GameObjectExt::SetUniformLayer(root, 0);
    for (SceneObject* o : Handy::GetAllChildren(root)) EXPECT_EQ(o->layer(), 0) << o->name();
}

TEST_F(HierarchyTest, RemoveChildrenDefersUnlessImmediate) {
    // A Ref turns false once its object is gone, so the end of each object can be checked without
    // touching a dangling pointer.
    engine::Ref<SceneObject> refA(a), refA1(a1), refB(b);
    GameObjectExt::RemoveChildren(root);
    EXPECT_EQ(root->children().size(), 2u);  // still there for the rest of the frame
    EXPECT_TRUE(a->IsDestroying());
    // The end of the frame carries out the removal, and a1 goes with its parent a.
    world->RunFrame();
    EXPECT_TRUE(root->children().empty());
    EXPECT_FALSE(refA || refA1 || refB);

    SceneObject* c = SceneObject::Create("c", root);
    engine::Ref<SceneObject> refC1(SceneObject::Create("c1", c));
    // With the flag set the children are gone at once, without a frame, while c itself stays.
    GameObjectExt::RemoveChildren(c, true);
    EXPECT_TRUE(c->children().empty());
    EXPECT_FALSE(refC1);
    ASSERT_EQ(root->children().size(), 1u);
    GameObjectExt::RemoveChildren(nullptr, true);
}

TEST_F(HierarchyTest, GetOrAddReusesAnExistingComponent) {
    auto* added = GameObjectExt::GetOrAdd<HierMarker>(a);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(GameObjectExt::GetOrAdd<HierMarker>(a), added);
    EXPECT_EQ(a->GetComponents<HierMarker>().size(), 1u);

    auto* special = b->AddComponent<HierSpecialMarker>();
    // A derived component satisfies the request, so no second marker is added.
    EXPECT_EQ(GameObjectExt::GetOrAdd<HierMarker>(b), special);
    EXPECT_EQ(GameObjectExt::GetOrAdd<HierMarker>(nullptr), nullptr);
}

} // namespace hierarchy_test
