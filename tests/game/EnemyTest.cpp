/*
 * Drives a loaded island level frame by frame to check how enemies are frozen, thawed and knocked
 * down. The fixture brings on the first wave, so pikeman1 and archer1 are in play while archer2
 * and pikeman4 still wait frozen and serve as the contrast. A knock-down is caused by a flung
 * crate, by handing a collider straight to CollidedWith, or by KnockDown. Its effects are then
 * read from the enemy's flags, rigid bodies and animator.
 */
#include "IslandTestLevel.h"
#include "engine/anim/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyWave.h"
#include "game/enemies/PikemanAttack.h"
#include "game/islands/PropManager.h"
#include "toolkit/ext/GameObjectExt.h"

using namespace engine;
using game::EnemyManager;
using toolkit::GameObjectExt;

namespace enemy_test {

// Wave 1 in play, its pikeman held still where it stands.
class EnemyTest : public island_test_level::IslandLevel {
protected:
    void SetUp() override {
        IslandLevel::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check pikeman1 would be used after a failed setup.
        if (HasFatalFailure()) return;
        pikeman1->GetComponent<game::PikemanAttack>()->moveSpeed = 0.f;
        ReachWave(0);
    }

    // A crate from the level's own props, flung from `from` at `to`.
    Rigidbody* ThrowCrate(const Vector3& from, const Vector3& to, float speed) {
        // The scalar part comes first, so this is the identity rotation.
        SceneObject* crate = Instantiate(TemplateRef{"Crate"}, from, Quaternion(1.f, 0.f, 0.f, 0.f));
        EXPECT_NE(crate, nullptr);
        RunSeconds(0.3f);  // grown in and available
        Rigidbody* rb = crate->GetComponent<Rigidbody>();
        rb->SetKinematic(false);
        // Without gravity the crate flies straight at its target. Over 4 units at 15 per second it
        // would otherwise drop about a third of a unit.
        rb->SetUseGravity(false);
        rb->SetVelocity(SafeNormalize(to - from) * speed);
        return rb;
    }

    static Vector3 Chest(const EnemyManager& e) { return e.Position() + Vector3(0.f, 1.2f, 0.f); }

    // A collider on `layer`, with a dynamic or kinematic body, or none.
    Collider* Other(const std::string& layer, int body) {
        SceneObject* o = SceneObject::Create("Other");
        o->SetLayer(LayerMask::NameToLayer(layer));
        // High above the level, so that contacts come from the tests' own CollidedWith calls and
        // not from the physics.
        o->transform().SetPosition({0.f, 40.f, 0.f});
        Collider* c = o->AddComponent<BoxCollider>();
        // 0 adds no body, 1 a dynamic one and 2 a kinematic one.
        if (body) o->AddComponent<Rigidbody>()->SetKinematic(body == 2);
        return c;
    }
};

TEST_F(EnemyTest, AThrownPropKnocksDownAStandingEnemyOfAPlayedWaveOnly) {
    ThrowCrate(Chest(*pikeman1) + Vector3(-4.f, 0.f, 0.f), Chest(*pikeman1), 15.f);
    // This call runs 0.3 seconds before it lets its crate go, time for the first crate to cover
    // 4.5 units and reach the pikeman.
    ThrowCrate(Chest(*archer2) + Vector3(4.f, 0.f, 0.f), Chest(*archer2), 15.f);
    RunSeconds(1.f);
    EXPECT_TRUE(pikeman1->IsFailed);
    EXPECT_FALSE(archer2->IsFailed);  // its wave is still to come
    // A knock-down takes the enemy out of its parent and clears Trigger, so these show that no
    // part of one happened.
    EXPECT_EQ(archer2->gameObject().parent(), &island->gameObject());
    EXPECT_TRUE(archer2->Trigger);
    EXPECT_FALSE(archer2->HoverAvailable);
}

TEST_F(EnemyTest, OnlyAMovingBodyOnAFailLayerFromOutsideKnocksDown) {
    ASSERT_TRUE(pikeman1->IsActivated);
    Collider* limb = GameObjectExt::FindInHierarchy<Collider>(&pikeman1->Body->gameObject()).front();
    // A standing pikeman's limbs follow its pose; loose, one would still not count.
    ASSERT_TRUE(limb->attachedRigidbody()->isKinematic());
    // Left kinematic, the limb would be turned down for that alone and the rule about an enemy's
    // own limbs would go untested.
    limb->attachedRigidbody()->SetKinematic(false);
    struct Case {
        const char* what;
        Collider* other;
    };
    // The first three colliders each differ in one point from the dynamic "Prop" body that
    // succeeds below. Refusals come first because a knock-down happens only once.
    for (const Case& c : {Case{"no body", Other("Prop", 0)}, Case{"kinematic", Other("Prop", 2)},
                          Case{"not a fail layer", Other("Ground", 1)}, Case{"its own limb", limb}}) {
        pikeman1->CollidedWith(*c.other);
        EXPECT_FALSE(pikeman1->IsFailed) << c.what;
    }
    // A frozen enemy ignores even a qualifying contact.
    Collider* prop = Other("Prop", 1);
    pikeman4->CollidedWith(*prop);
    EXPECT_FALSE(pikeman4->IsFailed);

    // The same collider that pikeman4 ignored, which proves that the frozen state was the reason.
    pikeman1->CollidedWith(*prop);
    EXPECT_TRUE(pikeman1->IsFailed);
}

TEST_F(EnemyTest, AKnockedDownEnemyBecomesALooseRagdollOnce) {
    SceneObject& root = pikeman1->gameObject();
    Rigidbody* pelvis = root.Find("Body/pelvis")->GetComponent<Rigidbody>();
    // Taken before the knock-down, as the height the falling pelvis is measured against.
    const float standing = pelvis->transform().position().y;
    KnockDown(pikeman1.get());
    EXPECT_TRUE(pikeman1->IsFailed);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_FALSE(pikeman1->Body->animator()->enabled());
    EXPECT_FLOAT_EQ(pikeman1->Health(), 0.f);
    for (const auto& rb : pikeman1->RigBodies) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(rb->useGravity());
    }
    for (CharacterJoint* j : GameObjectExt::FindInHierarchy<CharacterJoint>(&root)) EXPECT_TRUE(j->enableProjection());
    // Trigger is checked only after a frame has run, while the effects above are expected as soon
    // as KnockDown returns.
    world->RunFrame();
    EXPECT_FALSE(pikeman1->Trigger);
    RunSeconds(1.5f);
    EXPECT_LT(pelvis->transform().position().y, standing - 0.3f);

    // Later contacts change nothing.
    pikeman1->CollidedWith(*Other("Prop", 1));
    EXPECT_TRUE(pikeman1->IsFailed);
}

TEST_F(EnemyTest, EnemiesStayFrozenUntilTheirWaveAndThawWhenItIsPlayed) {
    game::EnemyWave* frozen = archer2->GetComponent<game::EnemyWave>();
    // With an empty list the colour loop would pass without checking anything.
    ASSERT_FALSE(frozen->materials().empty());
    for (const game::MaterialRef& m : frozen->materials()) EXPECT_EQ(m->color, frozen->frozenColor);

    // Wave 1 has thawed back to the colours the template gives its materials.
    RunSeconds(1.f);
    SceneObject* model = Instantiate(TemplateRef{"PikemanEnemy"});
    ASSERT_NE(model, nullptr);
    std::vector<Color> own;
    // Gathers the outline-shader colours in hierarchy order. They are compared by index, so
    // materials() has to list the same materials in the same order.
    for (SceneObject* o : GameObjectExt::GetAllChildren(model))
        for (Renderer* r : o->GetComponents<Renderer>())
            for (const MaterialPtr& m : r->sharedMaterials())
                if (m->shader == game::HoverObject::kOutlineShader) own.push_back(m->color);
    const auto& thawed = pikeman1->GetComponent<game::EnemyWave>()->materials();
    // Fatal, because the loop below indexes thawed by the size of own.
    ASSERT_EQ(thawed.size(), own.size());
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_NEAR(thawed[i]->color.r, own[i].r, 1e-4f) << i;
        EXPECT_NEAR(thawed[i]->color.g, own[i].g, 1e-4f) << i;
        EXPECT_NEAR(thawed[i]->color.b, own[i].b, 1e-4f) << i;
    }
    EXPECT_TRUE(pikeman1->HoverAvailable);
    EXPECT_EQ(pikeman1->gameObject().tag(), "Hover");
    EXPECT_EQ(pikeman1->gameObject().layer(), LayerMask::NameToLayer("Enemy"));
}

TEST_F(EnemyTest, AFrozenEnemyHoldsItsPoseUntilItsWaveThenMovesFromRest) {
    SceneObject* frozenSpine = archer2->gameObject().Find("Body/pelvis/spine");
    SceneObject* activeSpine = archer1->gameObject().Find("Body/pelvis/spine");
    ASSERT_TRUE(frozenSpine && activeSpine);
    // The rest pose is recorded before any time passes, and both later halves of the test compare
    // against it.
    const Quaternion rest = frozenSpine->transform().localRotation();
    const Vector3 restPlace = frozenSpine->transform().position();
    const Quaternion activeAtStart = activeSpine->transform().localRotation();
    RunSeconds(1.f);
    // The archer of the played wave breathes; the one still to come stands as it was laid out.
    EXPECT_GT(archer1->Body->animator()->time(), 0.9f);
    EXPECT_NE(activeSpine->transform().localRotation(), activeAtStart);
    EXPECT_TRUE(archer2->Body->frozen());
    // Exact comparisons are right here: a frozen body's clock and pose must not be touched at all,
    // not merely stay close.
    EXPECT_EQ(archer2->Body->animator()->time(), 0.f);
    EXPECT_EQ(frozenSpine->transform().localRotation(), rest);
    EXPECT_EQ(frozenSpine->transform().position(), restPlace);

    // Its wave comes: the clock starts at the thaw, so the pose moves off its rest smoothly.
    archer2->Activate();
    world->RunFrame();
    EXPECT_FALSE(archer2->Body->frozen());
    EXPECT_TRUE(archer2->Body->animator()->enabled());
    // One frame at 60 per second. Had the frozen second been counted, the clock would be past 1
    // and the pose would jump.
    EXPECT_NEAR(archer2->Body->animator()->time(), 1.f / 60.f, 1e-4f);
    // The inverse of rest times the current rotation is the turn away from rest. The limit of 0.01
    // is in radians, about 0.57 degrees.
    EXPECT_NEAR(glm::angle(glm::inverse(rest) * frozenSpine->transform().localRotation()), 0.f, 0.01f);
    RunSeconds(0.5f);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(rest) * frozenSpine->transform().localRotation())), 0.5f);
}

TEST_F(EnemyTest, AThawAfterAKnockDownLeavesTheAnimatorOff) {
    KnockDown(pikeman1.get());
    ASSERT_FALSE(pikeman1->Body->animator()->enabled());
    // Both ways to a thaw are tried, through the wave component and directly on the body.
    pikeman1->GetComponent<game::EnemyWave>()->UnfreezeEnemy();
    pikeman1->Body->Thaw();
    EXPECT_FALSE(pikeman1->Body->animator()->enabled());
    // A body frozen and then knocked down does not come back to life with the thaw either.
    game::EnemyBody* body = archer2->Body.get();
    ASSERT_TRUE(body->frozen());
    // Called on the body itself, because archer2 ignores contacts while its wave is still to come.
    body->Failed();
    body->Thaw();
    EXPECT_FALSE(body->animator()->enabled());
}

} // namespace enemy_test
