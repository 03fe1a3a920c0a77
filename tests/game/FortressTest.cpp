#include "IslandTestLevel.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FracturedObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/HoverParameters.h"
#include "game/hover/FortressFragment.h"

using namespace engine;
using game::FortressFragment;
using game::MainFortress;

namespace fortress_test {

using FortressTest = island_test_level::IslandLevel;

int Detached(const MainFortress& f) {
    int n = 0;
    for (const auto& fr : f.Fragments) n += fr && fr->IsDetached ? 1 : 0;
    return n;
}

TEST_F(FortressTest, ChunksStruckBeforeTheLastWaveStayAttached) {
    ReachWave(0);
    FortressFragment* target = archer2->Ground.get();
    ASSERT_NE(target, nullptr);
    int raised = 0;
    target->WasDetached.Add(HandlerId{this, {}}, [&] { ++raised; });
    const Vector3 at = target->Position();
    Throw(at + Vector3(0.f, 0.f, -4.f), at, 25.f);
    RunSeconds(0.5f);
    FractureChunk* chunk = target->Chunk.get();
    ASSERT_NE(chunk, nullptr);
    EXPECT_FALSE(chunk->IsDetached());
    EXPECT_FALSE(chunk->source()->Detach(chunk, true));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Detached(*fortress), 0);
    EXPECT_FLOAT_EQ(fortress->Integrity(), 1.f);
    EXPECT_EQ(target->gameObject().parent(), &fortress->gameObject());
    EXPECT_FALSE(archer2->IsFailed);

    // The same throw at an active fortress breaks it.
    fortress->MakeActive();
    Throw(at + Vector3(0.f, 0.f, -4.f), at, 25.f);
    RunSeconds(0.5f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(target->IsDetached);
    EXPECT_LT(fortress->Integrity(), 1.f);
    EXPECT_FALSE(archer2->IsFailed);  // its wave has not been played
}

TEST_F(FortressTest, ADetachedChunkBecomesAHoverFragmentOnceAndDropsTheArcherOnIt) {
    ReachWave(0);
    KnockDown(archer1.get());
    KnockDown(pikeman1.get());
    ReachWave(1);
    FortressFragment* ground = archer2->Ground.get();
    ASSERT_NE(ground, nullptr);
    EXPECT_LT(std::abs(ground->PositionX() - archer2->PositionX()), 0.5f);
    int raised = 0;
    ground->WasDetached.Add(HandlerId{this, {}}, [&] { ++raised; });
    FractureChunk* chunk = ground->Chunk.get();
    ASSERT_TRUE(chunk->source()->Detach(chunk, true));

    // At once: loose, a beam target on "Fragment" with the fragments' mass, dynamic, and
    // the archer on it knocked down.
    EXPECT_TRUE(ground->IsDetached);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(ground->HoverAvailable);
    EXPECT_EQ(ground->gameObject().tag(), "Hover");
    EXPECT_EQ(ground->gameObject().layer(), LayerMask::NameToLayer("Fragment"));
    Rigidbody* body = ground->rigbody();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->mass(), game::Fast::gameParams()->Hover()->fragParams.totalMass);
    EXPECT_TRUE(archer2->IsFailed);

    // A second notification changes nothing; the chunk component is gone after the frame.
    fortress->FragmentDetached(ground->gameObject());
    EXPECT_EQ(raised, 1);
    world->RunFrame();
    EXPECT_FALSE(ground->Chunk);
    EXPECT_TRUE(ground);
    EXPECT_NE(std::find(island->Fragments.begin(), island->Fragments.end(), ground), island->Fragments.end());

    // Pushed outward (away from the fortress, on the ground plane).
    Vector3 away = ground->Position() - fortress->Position();
    away.y = 0.f;
    Vector3 v = body->velocity();
    v.y = 0.f;
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(away)), 0.5f);
}

// A bare fortress: chunks (unit boxes) laid out in code under a fortress at y = 1.
class BareFortressTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing_support::MakeWorld(); }

    SceneObject* Chunk(SceneObject* root, const std::string& name, const Vector3& local) {
        SceneObject* c = SceneObject::Create(name, root);
        c->transform().SetLocalPosition(local);
        c->AddComponent<BoxCollider>();
        c->AddComponent<Rigidbody>()->SetKinematic(true);
        c->AddComponent<FractureChunk>();
        return c;
    }
    SceneObject* Root() {
        SceneObject* root = SceneObject::Create("Fortress");
        root->transform().SetPosition({0.f, 1.f, 0.f});
        return root;
    }

    std::unique_ptr<World> world;
};

TEST_F(BareFortressTest, SupportsAreTheChunksWithinTwoTenthsOfTheFoot) {
    SceneObject* root = Root();
    // Box bottoms at 0, exactly 0.2 and 0.21 above the foot, and a chunk on top.
    Chunk(root, "Low", {0.f, 0.5f, 0.f});
    Chunk(root, "Edge", {2.f, 0.7f, 0.f});
    Chunk(root, "High", {4.f, 0.71f, 0.f});
    Chunk(root, "Top", {0.f, 1.5f, 0.f});
    root->AddComponent<FracturedObject>();
    MainFortress* f = root->AddComponent<MainFortress>();
    ASSERT_EQ(f->Chunks.size(), 4u);
    EXPECT_EQ(f->Fragments.size(), 4u);
    std::vector<bool> supports;
    for (const auto& c : f->Chunks) supports.push_back(c->isSupport);
    EXPECT_EQ(supports, (std::vector<bool>{true, true, false, false}));
    // The kit sees the new supports: "High" stands on nothing that holds it.
    EXPECT_EQ(f->Fractured->graph().FindUnsupported(), (std::vector<int>{2}));
    EXPECT_EQ(root->tag(), "Fortress");
    for (SceneObject* o : root->children()) EXPECT_EQ(o->layer(), LayerMask::NameToLayer("Inactive")) << o->name();
}

TEST_F(BareFortressTest, IntegrityCountsAttachedChunksAgainstThoseAttachedAtCreation) {
    SceneObject* root = Root();
    for (int i = 0; i < 51; ++i) Chunk(root, "C" + std::to_string(i), {static_cast<float>(i) * 2.f, 0.5f, 0.f});
    FracturedObject* kit = root->AddComponent<FracturedObject>();
    // One chunk was already loose when the fortress was made, though still below it.
    FractureChunk* loose = kit->chunks().back().get();
    ASSERT_TRUE(kit->Detach(loose, false));
    loose->gameObject().SetParent(root);
    MainFortress* f = root->AddComponent<MainFortress>();
    EXPECT_EQ(f->Chunks.size(), 51u);
    EXPECT_EQ(f->TotalChunks, 50);
    EXPECT_FLOAT_EQ(f->Integrity(), 1.f);

    f->MakeActive();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(kit->Detach(f->Chunks[static_cast<size_t>(i)].get(), true));
    EXPECT_EQ(f->ConnectedChunks().size(), 30u);
    EXPECT_FLOAT_EQ(f->Integrity(), 0.6f);
    // The kit was made before the fortress, yet every detach reached it.
    EXPECT_EQ(Detached(*f), 20);
    f->MakeInactive();
    EXPECT_FALSE(kit->Detach(f->Chunks[20].get(), true));
    EXPECT_FLOAT_EQ(f->Integrity(), 0.6f);
}

// The kit tells the fortress of every detached chunk whichever of the two was made first.
TEST_F(BareFortressTest, TheHookWorksWhateverTheCreationOrder) {
    for (bool kitFirst : {true, false}) {
        SCOPED_TRACE(kitFirst ? "kit first" : "fortress first");
        SceneObject* root = Root();
        Chunk(root, "Foot", {0.f, 0.5f, 0.f});
        Chunk(root, "Top", {0.f, 1.5f, 0.f});
        FracturedObject* kit = kitFirst ? root->AddComponent<FracturedObject>() : nullptr;
        MainFortress* f = root->AddComponent<MainFortress>();
        if (!kitFirst) kit = root->AddComponent<FracturedObject>();
        world->RunFrame();
        EXPECT_EQ(f->Fractured.get(), kit);
        EXPECT_EQ(kit->listener(), f);
        std::vector<std::string> faults;
        f->ConfigurationFaults(faults);
        EXPECT_TRUE(faults.empty()) << faults.front();
        f->MakeActive();
        // The foot goes; the top, left without support, goes with it.
        ASSERT_TRUE(kit->Detach(f->Chunks[0].get(), true));
        EXPECT_EQ(Detached(*f), 2);
        for (const auto& fr : f->Fragments) EXPECT_FALSE(fr->rigbody()->isKinematic());
        SceneObject::Destroy(root);
        world->RunFrame();
    }
}

// Chunks that a FracturedObject of their own claims never reach the fortress: the check says so.
TEST_F(BareFortressTest, ChunksOfAnotherKitAreAConfigurationFault) {
    SceneObject* root = Root();
    Chunk(root, "Foot", {0.f, 0.5f, 0.f});
    SceneObject* stray = Chunk(root, "Stray", {2.f, 0.5f, 0.f});
    root->AddComponent<FracturedObject>();
    MainFortress* f = root->AddComponent<MainFortress>();
    stray->AddComponent<FracturedObject>();
    std::vector<std::string> faults;
    f->ConfigurationFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("1 chunk(s) belong to another FracturedObject"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("Stray"), std::string::npos) << faults[0];
}

} // namespace fortress_test
