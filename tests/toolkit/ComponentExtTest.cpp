/*
 * Checks copying settings from one component to another of the same class, and adding a component
 * as such a copy. A small family of test components declares its fields through Fields, and the
 * fixture supplies source and destination objects plus targets for the references. Tests fill a
 * source with values unlike the defaults, copy, and then look at what arrived and what stayed
 * behind. What counts is the real class of both components and the class that declares each field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "toolkit/ext/ComponentExt.h"

using engine::Ref;
using engine::SceneObject;
using toolkit::ComponentExt;

namespace component_ext_test {

class CopyBase : public engine::Component {
public:
    int baseValue = 1;
    template <class V>
    void Fields(V& v) {
        v("baseValue", baseValue);
    }
};

// Holds one field of each kind that a copy has to carry: a number, a text, a list, a reference to
// an object and one to a component.
class CopySettings : public CopyBase {
public:
    float speed = 1.f;
    std::string label = "none";
    std::vector<int> steps;
    Ref<SceneObject> target;
    Ref<CopyBase> partner;
    // Left out of Fields below, so a copy must leave it at its default.
    int notAField = 0;
    // Lists only the members declared in this class. baseValue belongs to the list of CopyBase,
    // and that split decides what is copied.
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("label", label);
        v("steps", steps);
        v("target", target);
        v("partner", partner);
    }
};

// Same data as CopySettings, another class.
class CopyTwin : public CopyBase {
public:
    float speed = 1.f;
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
    }
};

// Declares nothing of its own.
class CopyDerived : public CopySettings {};

SKY_COMPONENT(CopyBase, engine::Component);
SKY_COMPONENT(CopySettings, CopyBase);
SKY_COMPONENT(CopyTwin, CopyBase);
SKY_COMPONENT(CopyDerived, CopySettings);

class ComponentExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        source = SceneObject::Create("Source");
        dest = SceneObject::Create("Dest");
        targetObj = SceneObject::Create("Target");
        partnerComp = SceneObject::Create("Partner")->AddComponent<CopyBase>();
    }
    // Gives T, which must be CopySettings or derive from it, a value other than the default in
    // each member, so that both a copied and a skipped field can be told apart.
    template <class T>
    T* Configured(SceneObject* on) {
        T* c = on->AddComponent<T>();
        c->baseValue = 7;
        c->speed = 4.5f;
        c->label = "fast";
        c->steps = {3, 1, 2};
        c->target = targetObj;
        c->partner = partnerComp;
        c->notAField = 9;
        return c;
    }
    // The counterpart of Configured: passes only if nothing at all was copied.
    static void ExpectDefaults(const CopySettings& c) {
        EXPECT_EQ(c.baseValue, 1);
        EXPECT_EQ(c.speed, 1.f);
        EXPECT_EQ(c.label, "none");
        EXPECT_TRUE(c.steps.empty());
        EXPECT_FALSE(c.target);
        EXPECT_FALSE(c.partner);
        EXPECT_EQ(c.notAField, 0);
    }

    std::unique_ptr<engine::World> world;
    SceneObject *source = nullptr, *dest = nullptr, *targetObj = nullptr;
    CopyBase* partnerComp = nullptr;
};

TEST_F(ComponentExtTest, DifferentClassesCopyNothing) {
    auto* twin = dest->AddComponent<CopyTwin>();
    auto* other = Configured<CopySettings>(source);
    // A shared base and a field of the same name, speed, are not enough: the result is null and
    // even the common baseValue stays.
    EXPECT_EQ(ComponentExt::GetCopyOf(twin, other), nullptr);
    EXPECT_EQ(twin->speed, 1.f);
    EXPECT_EQ(twin->baseValue, 1);

    // A subclass is not the same class, in either direction.
    auto* plain = dest->AddComponent<CopySettings>();
    auto* derived = Configured<CopyDerived>(source);
    // Both calls name CopySettings as the type, so the refusal has to come from the real class of
    // the objects.
    EXPECT_EQ(ComponentExt::GetCopyOf<CopySettings>(plain, derived), nullptr);
    ExpectDefaults(*plain);
    auto* derivedDest = dest->AddComponent<CopyDerived>();
    EXPECT_EQ(ComponentExt::GetCopyOf<CopySettings>(derivedDest, other), nullptr);
    ExpectDefaults(*derivedDest);

    // Null on either side gives null back.
    EXPECT_EQ(ComponentExt::GetCopyOf<CopySettings>(nullptr, other), nullptr);
    EXPECT_EQ(ComponentExt::GetCopyOf<CopySettings>(plain, nullptr), nullptr);
}

TEST_F(ComponentExtTest, SameClassCopiesOnlyItsOwnDeclaredFields) {
    auto* comp = dest->AddComponent<CopySettings>();
    auto* other = Configured<CopySettings>(source);
    // On success the destination itself is returned, so calls can be chained.
    EXPECT_EQ(ComponentExt::GetCopyOf(comp, other), comp);
    EXPECT_EQ(comp->speed, 4.5f);
    EXPECT_EQ(comp->label, "fast");
    EXPECT_EQ(comp->steps, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(comp->target.get(), targetObj);
    EXPECT_EQ(comp->partner.get(), partnerComp);
    EXPECT_EQ(comp->baseValue, 1);  // declared by the base class
    EXPECT_EQ(comp->notAField, 0);
    EXPECT_EQ(other->speed, 4.5f);

    // Everything CopyDerived has is inherited, so nothing is copied.
    auto* derivedDest = dest->AddComponent<CopyDerived>();
    auto* derivedSource = Configured<CopyDerived>(source);
    // The copy still succeeds and returns the destination, although no field was written.
    EXPECT_EQ(ComponentExt::GetCopyOf(derivedDest, derivedSource), derivedDest);
    ExpectDefaults(*derivedDest);
}

TEST_F(ComponentExtTest, AddComponentAddsACopy) {
    auto* other = Configured<CopySettings>(source);
    CopySettings* added = ComponentExt::AddComponent(dest, other);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(dest->GetComponent<CopySettings>(), added);
    EXPECT_EQ(added->label, "fast");
    EXPECT_EQ(added->target.get(), targetObj);
    EXPECT_EQ(added->baseValue, 1);

    // A T is added even when toAdd is of another class, but nothing is copied into it.
    CopySettings* fromDerived = ComponentExt::AddComponent<CopySettings>(dest, Configured<CopyDerived>(source));
    // Null here does not mean that nothing was added: the new component stays on the object with
    // its defaults and has to be looked up there.
    EXPECT_EQ(fromDerived, nullptr);
    // The first one is the copy made above, so the unfilled one sits at index 1.
    ASSERT_EQ(dest->GetComponents<CopySettings>().size(), 2u);
    ExpectDefaults(*dest->GetComponents<CopySettings>()[1]);
    // Without an object there is nothing to add to, and the result is null.
    EXPECT_EQ(ComponentExt::AddComponent<CopySettings>(nullptr, other), nullptr);
}

} // namespace component_ext_test
