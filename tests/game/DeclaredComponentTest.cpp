#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/render/UIText.h"
#include "game/flow/DeclaredComponent.h"

using namespace engine;
using game::DeclaredComponent;

namespace declared_component_test {

TEST(DeclaredComponentTest, FindsOnlyLiveComponentsByAddress) {
    auto world = testing_support::MakeWorld();
    SceneObject* obj = SceneObject::Create("A");
    auto* text = obj->AddComponent<UIText>();
    const void* asDeclared = text;  // how the flow sees a class it only declares
    EXPECT_EQ(DeclaredComponent::Find(asDeclared), text);
    EXPECT_EQ(DeclaredComponent::Find(obj), nullptr);  // a scene object is no component
    EXPECT_EQ(DeclaredComponent::Find(nullptr), nullptr);
    Component::Destroy(text);
    EXPECT_EQ(DeclaredComponent::Find(asDeclared), nullptr);  // dying
}

} // namespace declared_component_test
