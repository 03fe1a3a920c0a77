#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FractureListener.h"
#include "engine/fracture/FracturedObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace fracture_test {

// Hears every chunk that breaks away, with what the chunk looked like at that moment.
class DetachLog : public Component, public FractureListener {
public:
    struct Heard {
        std::string name;
        bool detached;
        bool kinematic;
        bool rooted;
    };
    std::vector<Heard> heard;
    void ChunkDetached(SceneObject& chunk) override {
        const FractureChunk* c = chunk.GetComponent<FractureChunk>();
        const Rigidbody* rb = chunk.GetComponent<Rigidbody>();
        heard.push_back({chunk.name(), c && c->IsDetached(), rb && rb->isKinematic(), chunk.parent() == nullptr});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.name);
        return out;
    }
};
SKY_COMPONENT(DetachLog, Component);

// A column of unit chunks standing on the ground at x = 0: Chunk0 (the support) at the
// bottom, Chunk1 on it, and so on. Chunks are 0.96 tall, so neighbours are 0.04 apart.
class FractureTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        SceneObject* ground = SceneObject::Create("Ground");
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>()->SetSize({40.f, 1.f, 40.f});
    }

    FracturedObject* Column(int height, const std::string& layer = "Default") {
        SceneObject* root = SceneObject::Create("Column");
        for (int i = 0; i < height; ++i) {
            SceneObject* c = SceneObject::Create("Chunk" + std::to_string(i), root);
            c->transform().SetPosition({0.f, 0.5f + static_cast<float>(i), 0.f});
            c->AddComponent<BoxCollider>()->SetSize({0.96f, 0.96f, 0.96f});
            c->AddComponent<Rigidbody>()->SetKinematic(true);
            c->AddComponent<FractureChunk>()->isSupport = i == 0;
        }
        log = root->AddComponent<DetachLog>();
        FracturedObject* f = root->AddComponent<FracturedObject>();
        for (SceneObject* o : root->children()) o->SetLayer(LayerMask::NameToLayer(layer));
        root->SetLayer(LayerMask::NameToLayer(layer));
        return f;
    }

    // A heavy ball flung along +x at the chunk at that height.
    Rigidbody* Throw(float height, float speed) {
        SceneObject* ball = SceneObject::Create("Ball");
        ball->transform().SetPosition({-3.f, height, 0.f});
        ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
        Rigidbody* rb = ball->AddComponent<Rigidbody>();
        rb->SetMass(5.f);
        rb->SetUseGravity(false);
        rb->SetVelocity({speed, 0.f, 0.f});
        return rb;
    }

    void Step(int steps) {
        for (int i = 0; i < steps; ++i) world->RunFrame(Time::fixedDeltaTime());
    }

    FractureChunk* ChunkOf(FracturedObject* f, int i) const { return f->chunks()[static_cast<size_t>(i)].get(); }

    std::unique_ptr<World> world;
    DetachLog* log = nullptr;
};

TEST_F(FractureTest, AHardHitBreaksTheChunkAndEverythingItHeldUp) {
    FracturedObject* f = Column(4);
    ASSERT_EQ(f->chunks().size(), 4u);
    ASSERT_EQ(f->graph().Neighbours(1).size(), 2u);  // the gaps count as touching
    int events = 0;
    f->ChunkDetached.Add(HandlerId{this, {}}, [&](FractureChunk&) { ++events; });

    Throw(1.5f, 12.f);  // at Chunk1
    Step(60);

    // Chunk1 was struck; Chunk2 and Chunk3 lost their support. Each was heard once,
    // unparented, dynamic and flagged by then. The support stays.
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Chunk1", "Chunk2", "Chunk3"}));
    for (const auto& h : log->heard) {
        EXPECT_TRUE(h.detached) << h.name;
        EXPECT_FALSE(h.kinematic) << h.name;
        EXPECT_TRUE(h.rooted) << h.name;
    }
    EXPECT_EQ(events, 3);
    EXPECT_FALSE(ChunkOf(f, 0)->IsDetached());
    EXPECT_EQ(f->AttachedCount(), 1);
    EXPECT_GT(ChunkOf(f, 1)->transform().position().x, 0.1f);  // knocked along +x
}

TEST_F(FractureTest, ASoftTouchBreaksNothing) {
    FracturedObject* f = Column(2);
    Throw(1.5f, 0.3f);  // impulse well under the threshold
    Step(120);
    EXPECT_TRUE(log->heard.empty());
    EXPECT_EQ(f->AttachedCount(), 2);
}

TEST_F(FractureTest, ChunksOnTheLockedLayerNeverBreak) {
    FracturedObject* f = Column(3, "Inactive");
    Rigidbody* first = Throw(1.5f, 12.f);
    Step(60);
    SceneObject::Destroy(&first->gameObject());
    EXPECT_FALSE(f->Detach(ChunkOf(f, 2), true));
    EXPECT_TRUE(log->heard.empty());
    EXPECT_EQ(f->AttachedCount(), 3);
    EXPECT_EQ(ChunkOf(f, 1)->gameObject().parent(), &f->gameObject());
    EXPECT_TRUE(ChunkOf(f, 1)->body()->isKinematic());

    // Unlocked, the same throw breaks it.
    for (SceneObject* o : f->gameObject().children()) o->SetLayer(0);
    Throw(1.5f, 12.f);
    Step(60);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Chunk1", "Chunk2"}));
}

TEST_F(FractureTest, DetachOnceAndOnlyOwnChunks) {
    FracturedObject* f = Column(3);
    FracturedObject* other = Column(1);
    EXPECT_FALSE(f->Detach(ChunkOf(other, 0), true));
    EXPECT_FALSE(f->Detach(nullptr, true));

    // Without the structure check the chunk above hangs on until checked.
    EXPECT_TRUE(f->Detach(ChunkOf(f, 1), false));
    EXPECT_FALSE(f->Detach(ChunkOf(f, 1), true));
    EXPECT_FALSE(ChunkOf(f, 2)->IsDetached());
    EXPECT_EQ(f->CheckStructure(), 1);
    EXPECT_TRUE(ChunkOf(f, 2)->IsDetached());
    EXPECT_EQ(f->CheckStructure(), 0);
}

TEST_F(FractureTest, SupportsChangedAfterCreationCountOnceRebuilt) {
    FracturedObject* f = Column(3);
    ChunkOf(f, 0)->isSupport = false;
    ChunkOf(f, 2)->isSupport = true;
    f->Rebuild();
    // The column now hangs from its top: knocking out the bottom drops nothing else.
    EXPECT_TRUE(f->Detach(ChunkOf(f, 0), true));
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Chunk0"}));
    EXPECT_TRUE(f->Detach(ChunkOf(f, 2), true));
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Chunk0", "Chunk2", "Chunk1"}));
}

} // namespace fracture_test
