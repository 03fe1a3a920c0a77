#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/ShadowInputSource.h"

using namespace engine;

namespace shadow_input_test {

using Type = PointerEvent::Type;

// The real input and the shadow player are scripted; the presser is the test, which
// feeds advice back into the real input when it likes.
struct Rig {
    ScriptedInputSource* real = nullptr;
    ScriptedInputSource* shadow = nullptr;
    std::vector<PointerEvent> advised;
    std::unique_ptr<ShadowInputSource> source;
    Rig() {
        auto r = std::make_unique<ScriptedInputSource>();
        auto s = std::make_unique<ScriptedInputSource>();
        real = r.get();
        shadow = s.get();
        source = std::make_unique<ShadowInputSource>(
            std::move(r), std::move(s),
            [this](const std::vector<PointerEvent>& e) { advised.insert(advised.end(), e.begin(), e.end()); });
    }
};

TEST(ShadowInputSourceTest, TheShadowsMovesGoToTheAdviceNeverToTheWorld) {
    Rig rig;
    rig.shadow->Press({10.f, 20.f});
    rig.shadow->Move({15.f, 25.f});
    rig.real->Press({300.f, 400.f}, 1);
    std::vector<PointerEvent> world;
    rig.source->Poll(world);
    rig.source->Advise();
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].finger, 1);  // only the real press
    ASSERT_EQ(rig.advised.size(), 2u);
    EXPECT_EQ(rig.advised[0].type, Type::Down);
    EXPECT_EQ(rig.advised[1].position, Vector2(15.f, 25.f));
}

TEST(ShadowInputSourceTest, TheNextFrameWaitsUntilTheLastAdviceCameBack) {
    Rig rig;
    EXPECT_TRUE(rig.source->Pressed());  // nothing advised yet
    rig.shadow->Press({100.f, 200.f});
    rig.shadow->Move({110.f, 205.f});
    rig.source->Advise();
    EXPECT_FALSE(rig.source->Pressed());
    // The press arrives first: not enough, the move is still on its way.
    rig.real->Press({100.f, 200.f});
    EXPECT_FALSE(rig.source->Pressed());
    // The move comes back in whole CSS pixels (1.5 device pixels here).
    rig.real->Move({109.5f, 204.f});
    EXPECT_TRUE(rig.source->Pressed());
    // What was read ahead reaches the world in order, once.
    std::vector<PointerEvent> world;
    rig.source->Poll(world);
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[0].type, Type::Down);
    EXPECT_EQ(world[1].type, Type::Move);
    world.clear();
    rig.source->Poll(world);
    EXPECT_TRUE(world.empty());
}

TEST(ShadowInputSourceTest, ArrivalCases) {
    struct Case {
        const char* name;
        Type advised;
        Vector2 at;
        bool realEvent;  // does anything come back?
        Type back;
        Vector2 backAt;
        bool pressed;
    };
    const Case cases[] = {
        {"a lift at the same place", Type::Up, {50.f, 60.f}, true, Type::Up, {50.f, 60.f}, true},
        {"a lift elsewhere is someone else's", Type::Up, {50.f, 60.f}, true, Type::Up, {80.f, 60.f}, false},
        {"a move instead of the lift", Type::Up, {50.f, 60.f}, true, Type::Move, {50.f, 60.f}, false},
        // A browser sends no event for a move that goes nowhere; the finger is there.
        {"a move to where the finger is", Type::Move, {50.f, 60.f}, false, Type::Move, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.real->Press({50.f, 60.f});  // the finger is already down at (50, 60)
        std::vector<PointerEvent> world;
        rig.source->Poll(world);
        auto send = [](ScriptedInputSource& to, Type type, Vector2 at) {
            type == Type::Up ? to.Release(at) : to.Move(at);
        };
        send(*rig.shadow, c.advised, c.at);
        rig.source->Advise();
        if (c.realEvent)
            send(*rig.real, c.back, c.backAt);
        EXPECT_EQ(rig.source->Pressed(), c.pressed);
    }
}

TEST(ShadowInputSourceTest, AdviceNobodyPressesIsGivenUpAfterSomePolls) {
    Log::SetEcho(false);
    Log::Clear();
    Rig rig;
    rig.shadow->Press({1.f, 2.f});
    rig.source->Advise();
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(rig.source->Pressed(3));
    EXPECT_TRUE(rig.source->Pressed(3));
    EXPECT_TRUE(Log::Contains("advised input did not come back; playing on without it"));
    EXPECT_TRUE(rig.source->Pressed(3));  // and the game plays on
    rig.shadow->Move({3.f, 4.f});
    rig.source->Advise();
    for (int i = 0; i < 3; ++i) rig.source->Pressed(3);
    EXPECT_EQ(Log::Count("advised input did not come back; playing on without it"), 1);  // said once
    Log::SetEcho(true);
}

TEST(ShadowInputSourceTest, WithoutRealInputNothingIsAwaited) {
    std::vector<PointerEvent> advised;
    auto shadow = std::make_unique<ScriptedInputSource>();
    shadow->Press({1.f, 2.f});
    ShadowInputSource source(nullptr, std::move(shadow),
                             [&](const std::vector<PointerEvent>& e) { advised = e; });
    source.Advise();
    EXPECT_EQ(advised.size(), 1u);
    EXPECT_TRUE(source.Pressed());
}

} // namespace shadow_input_test
