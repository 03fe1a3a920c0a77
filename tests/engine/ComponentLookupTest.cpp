#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Component.h"

using namespace engine;

namespace component_lookup_test {

// Lookups remember per class whether a cast succeeds; these classes give them derived
// classes, siblings and an interface to tell apart.
class Shape : public Component {};
class Ball final : public Shape {};
class Crate : public Shape {};
class Plain : public Component {};
class Poser {
public:
    virtual ~Poser() = default;
};
class PosedCrate : public Crate, public Poser {};

// More classes than a lookup keeps answers for at once, so answers are forgotten and
// found again.
template <int N>
class Kind : public Shape {};
template <int N>
class Other : public Component {};

// An object with a Kind<N> (and the Shape it is) and one with an Other<N> (no Shape).
template <int N>
void AddKind(std::vector<std::pair<SceneObject*, Shape*>>& out) {
    SceneObject* kind = SceneObject::Create("kind " + std::to_string(N));
    out.push_back({kind, kind->AddComponent<Kind<N>>()});
    SceneObject* other = SceneObject::Create("other " + std::to_string(N));
    other->AddComponent<Other<N>>();
    out.push_back({other, nullptr});
}
template <int... N>
void AddKinds(std::vector<std::pair<SceneObject*, Shape*>>& out, std::integer_sequence<int, N...>) {
    (AddKind<N>(out), ...);
}

class ComponentLookupTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing_support::MakeWorld(); }
    std::unique_ptr<World> world;
};

TEST_F(ComponentLookupTest, TypedLookupsFindDerivedClassesAndInterfacesAndNothingElse) {
    SceneObject* ball = SceneObject::Create("ball");
    Ball* b = ball->AddComponent<Ball>();
    SceneObject* crate = SceneObject::Create("crate");
    Plain* p = crate->AddComponent<Plain>();
    PosedCrate* pc = crate->AddComponent<PosedCrate>();
    SceneObject* plain = SceneObject::Create("plain");
    plain->AddComponent<Plain>();

    // The first round asks the runtime, the later ones reuse its answers.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ball->GetComponent<Shape>(), b);
        EXPECT_EQ(ball->GetComponent<Ball>(), b);
        EXPECT_EQ(ball->GetComponent<Crate>(), nullptr);
        EXPECT_EQ(ball->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(ball->GetComponent<Poser>(), nullptr);

        EXPECT_EQ(crate->GetComponent<Shape>(), pc);
        EXPECT_EQ(crate->GetComponent<Crate>(), pc);
        EXPECT_EQ(crate->GetComponent<Ball>(), nullptr);
        EXPECT_EQ(crate->GetComponent<Plain>(), p);
        EXPECT_EQ(crate->GetComponent<Poser>(), static_cast<Poser*>(pc));
        EXPECT_EQ(crate->GetComponent<Component>(), p);
        EXPECT_EQ(crate->GetComponents<Component>().size(), 2u);

        EXPECT_EQ(plain->GetComponent<Shape>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Poser>(), nullptr);
    }
}

TEST_F(ComponentLookupTest, LookupsStayRightOverManyClasses) {
    std::vector<std::pair<SceneObject*, Shape*>> objects;
    AddKinds(objects, std::make_integer_sequence<int, 40>{});
    for (int round = 0; round < 2; ++round)
        for (const auto& [o, shape] : objects) {
            EXPECT_EQ(o->GetComponent<Shape>(), shape) << o->name() << " round " << round;
            EXPECT_EQ(o->GetComponent<Ball>(), nullptr);
        }
}

TEST_F(ComponentLookupTest, LookupsFollowComponentsAddedAndDestroyed) {
    SceneObject* o = SceneObject::Create("o");
    Ball* b = o->AddComponent<Ball>();
    EXPECT_EQ(o->GetComponent<Shape>(), b);
    world->DestroyImmediate(b);
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
    // A new component of another class may take the old one's memory.
    Crate* c = o->AddComponent<Crate>();
    EXPECT_EQ(o->GetComponent<Shape>(), c);
    EXPECT_EQ(o->GetComponent<Ball>(), nullptr);
}

} // namespace component_lookup_test
