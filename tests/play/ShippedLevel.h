#pragma once
// A shipped level played from the start scene up to its first fight, for the play tests
// that act on its enemies, props, arrows and fortress as the beam would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PlayStage.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/hover/HoverObject.h"
#include "game/islands/IslandManager.h"
#include "game/player/PlayerManager.h"

namespace shipped_level {

class ShippedLevel : public ::testing::Test {
protected:
    void TearDown() override {
        if (world) world->Shutdown();
    }

    // Level `level` from the start scene until the first wave of its first island is in
    // play (the character has halted at the stop).
    void Play(int level) {
        world = play_stage::GameWorld(level);
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        ASSERT_TRUE(play_stage::RunUntil(*world, [&] {
            game::GameManager* gm = game::GameManager::Instance;
            game::IslandManager* i = gm ? gm->CurrentIsland() : nullptr;
            return i && i->OnPlaying && i->CurrentWave == 0;
        }, 60 * 30)) << "the first wave of level " << level << " never came into play";
        island = game::GameManager::Instance->CurrentIsland();
        ground = island->transform().position().y;
    }

    template <class T>
    T* Item(const std::string& name) const {
        engine::SceneObject* o = island->gameObject().FindChild(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    game::PlayerManager* Player() const { return game::Fast::player(); }
    bool Failed() const { return game::GameManager::Instance && game::GameManager::Instance->IsFailed(); }
    void RunSeconds(float seconds) { world->RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Frames in which the beam's sweep found `h`, as the sweep marks it.
    void Beam(game::HoverObject* h, int frames) {
        for (int i = 0; i < frames; ++i) {
            h->ApplyHoverBeam();
            world->RunFrame();
        }
    }
    // The beam rests on `h` until it hovers (its health spent first); false if it never
    // does within `limit` frames.
    bool BeamUntilHovering(game::HoverObject* h, int limit = 600) {
        for (int i = 0; i < limit && !h->IsHovering(); ++i) Beam(h, 1);
        return h->IsHovering();
    }

    static engine::Rigidbody* Flown(const game::HoverObject& h) {
        return h.RigBodies.empty() ? nullptr : h.RigBodies.front().get();
    }
    // The lowest of the object's bodies, above the island's ground.
    float LowestBody(const game::HoverObject& h) const {
        float low = 1e9f;
        for (const auto& rb : h.RigBodies)
            if (rb) low = std::min(low, rb->transform().position().y - ground);
        return low;
    }
    float HighestBody(const game::HoverObject& h) const {
        float high = -1e9f;
        for (const auto& rb : h.RigBodies)
            if (rb) high = std::max(high, rb->transform().position().y - ground);
        return high;
    }

    std::unique_ptr<engine::World> world;
    engine::Ref<game::IslandManager> island;
    float ground = 0.f;
};

} // namespace shipped_level
