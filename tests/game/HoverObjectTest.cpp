/*
 * Checks how a hover object's health, charge, look, physics and lifetime change as it is beamed,
 * left alone, pushed or destroyed. Each test works on the stage's props or on a test-only Shard,
 * marks the object with the beam, runs whole frames of 1/64 s and then reads the object's state
 * back. The beam spends health first and then builds charge; charge above the threshold means
 * hovering, and a charge that falls back to 0 starts the lifetime timer that ends in the vanishing
 * fade. Parameters are edited in place through the shared params object, so a test sets them
 * before the step that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HoverStage.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "game/hover/HoverFly.h"
#include "game/hover/HoverPush.h"
#include "game/hover/HoverVanish.h"
#include "toolkit/ext/GameObjectExt.h"

using namespace engine;
using game::HoverObject;
using game::PropManager;
using hover_stage::kDt;

namespace hover_object_test {

class HoverObjectTest : public hover_stage::HoverStage {
protected:
    // Resolves the layer name once and compares numbers; it stops at the first object on another
    // layer, so a failure doesn't say which child was wrong.
    static bool AllOnLayer(SceneObject* root, const char* layer) {
        const int l = LayerMask::NameToLayer(layer);
        for (SceneObject* o : toolkit::GameObjectExt::GetAllChildren(root))
            if (o->layer() != l) return false;
        return true;
    }
    // Returns null when there are no bodies, so callers check or rely on RigBodies being non-empty
    // before they use the result.
    static Rigidbody* Body(HoverObject* h) { return h->RigBodies.empty() ? nullptr : h->RigBodies.front().get(); }
};

TEST_F(HoverObjectTest, PropsAreBeamTargetsFromTheStart) {
    struct Case {
        const char* name;
        size_t outlines;
    };
    for (const Case& c : {Case{"Crate", 3}, Case{"Barrel", 3}, Case{"Rock", 1}}) {
        SCOPED_TRACE(c.name);
        PropManager* p = Prop(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->HoverAvailable);
        EXPECT_TRUE(AllOnLayer(&p->gameObject(), "Prop"));
        EXPECT_EQ(p->gameObject().tag(), "Hover");
        // The tag belongs to the root alone; only direct children are looked at here.
        for (SceneObject* child : p->gameObject().children()) EXPECT_NE(child->tag(), "Hover");
        ASSERT_EQ(p->RigBodies.size(), 1u);
        Rigidbody* rb = Body(p);
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FLOAT_EQ(rb->mass(), params->propParams.totalMass);
        EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);
        EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
        EXPECT_FLOAT_EQ(p->Health(), 1.f);
        EXPECT_FLOAT_EQ(p->Charge(), 0.f);
        ASSERT_EQ(p->Outlinables.size(), c.outlines);
        for (const game::MaterialRef& m : p->Outlinables) {
            const Color outline = m->GetColor("_OtlColor");
            EXPECT_FLOAT_EQ(outline.r, params->outlineColor.r);
            EXPECT_FLOAT_EQ(outline.g, params->outlineColor.g);
            EXPECT_FLOAT_EQ(outline.b, params->outlineColor.b);
            EXPECT_FLOAT_EQ(outline.a, 0.f);  // no charge, no outline
            EXPECT_FLOAT_EQ(m->GetFloat("_OtlWidth"), 0.f);
            EXPECT_FLOAT_EQ(m->color.a, 1.f);
        }
        EXPECT_EQ(p->MainIsland.get(), island);
    }
    EXPECT_EQ(island->Props.size(), 3u);
}

TEST_F(HoverObjectTest, OutlinesAreThisObjectsOwnMaterials) {
    // Two objects drawn with one shared outline material, and a plain one beside it.
    auto outline = std::make_shared<Material>();
    // Both objects are handed the same Material instance. If charge were written to it directly,
    // charging A would also outline B.
    outline->shader = HoverObject::kOutlineShader;
    outline->SetColor("_OtlColor", Color(1.f, 1.f, 1.f, 0.f));
    auto plain = std::make_shared<Material>();
    std::vector<hover_stage::Shard*> shards;
    for (const char* name : {"A", "B"}) {
        SceneObject* o = MakeBody(name, {0.f, 5.f, 20.f});
        // The materials go on before the Shard is added, and Outlinables is read below without a
        // frame in between, so the renderer has to be complete by then.
        o->AddComponent<MeshRenderer>()->SetSharedMaterials({outline, plain});
        shards.push_back(o->AddComponent<hover_stage::Shard>());
    }
    ASSERT_EQ(shards[0]->Outlinables.size(), 1u);
    shards[0]->SetCharge(1.f);
    // Full charge gives the whole outlineMaxWidth of the scene, 0.05, while the sibling stays at
    // 0.
    EXPECT_FLOAT_EQ(shards[0]->Outlinables[0]->GetFloat("_OtlWidth"), 0.05f);
    EXPECT_FLOAT_EQ(shards[1]->Outlinables[0]->GetFloat("_OtlWidth"), 0.f);
    // The width is missing from the source material altogether, which shows that the writes went
    // to a separate instance.
    EXPECT_FALSE(outline->HasFloat("_OtlWidth"));
    EXPECT_FLOAT_EQ(plain->color.a, 1.f);
}

TEST_F(HoverObjectTest, HealthIsSpentBeforeChargeAndNeverInTheSameFrame) {
    PropManager* p = Prop("Crate");
    // Per-frame steps: 4 / 64 = 0.0625 of health and 2 / 64 = 0.03125 of charge.
    const float damage = params->propParams.damageSpeed * kDt;
    const float gain = params->propParams.chargeSpeed * kDt;
    float health = p->Health(), charge = p->Charge();
    bool spentFrameSeen = false;
    // Health 1 lasts 16 frames at 0.0625 each; the other 24 frames bring the charge to 24 *
    // 0.03125 = 0.75, so both phases are covered.
    for (int frame = 0; frame < 40; ++frame) {
        Beam(p, 1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        const bool healthChanged = p->Health() != health;
        const bool chargeChanged = p->Charge() != charge;
        EXPECT_FALSE(healthChanged && chargeChanged);
        // Branches on the health from before this frame, so the frame that takes it from 0.0625 to
        // 0 still counts as a damage frame and must add no charge.
        if (health > 0.f) {
            EXPECT_NEAR(p->Health(), std::max(0.f, health - damage), 1e-5f);
            EXPECT_EQ(p->Charge(), 0.f);  // the frame the health reaches 0 included
            if (p->Health() == 0.f) spentFrameSeen = true;
        } else {
            EXPECT_EQ(p->Health(), 0.f);  // health never returns
            EXPECT_NEAR(p->Charge(), std::min(1.f, charge + gain), 1e-5f);
        }
        health = p->Health();
        charge = p->Charge();
    }
    // Guards against a loop that never saw the changeover and so proved nothing about it.
    EXPECT_TRUE(spentFrameSeen);
    EXPECT_GT(p->Charge(), 0.f);
}

TEST_F(HoverObjectTest, WithoutDamageTheBeamNeverCharges) {
    params->propParams.damageSpeed = 0.f;
    PropManager* p = Prop("Crate");
    // Charge needs health at 0 first. With normal damage these 120 frames would be far more than
    // the 48 needed to spend the health and fill the charge.
    Beam(p, 120);
    EXPECT_FLOAT_EQ(p->Health(), 1.f);
    EXPECT_FLOAT_EQ(p->Charge(), 0.f);
    EXPECT_FALSE(p->IsHovering());
}

TEST_F(HoverObjectTest, ChargeExactlyAtThresholdIsNotHovering) {
    // Steps of exactly 0.25 from 0.25: 0.5 equals the threshold, 0.75 passes it.
    params->threshold = 0.5f;
    // 16 / 64 = 0.25 per frame, which a float holds exactly, so the checks below can compare with
    // EXPECT_EQ and hit the threshold itself.
    params->propParams.chargeSpeed = 16.f;
    PropManager* p = Prop("Crate");
    // With no health left, the first beamed frame already goes to the charge.
    p->SetHealth(0.f);
    p->SetCharge(0.25f);

    Beam(p, 1);
    EXPECT_EQ(p->Charge(), 0.5f);
    EXPECT_FALSE(p->IsHovering());
    EXPECT_FALSE(Listed(p));
    EXPECT_TRUE(AllOnLayer(&p->gameObject(), "Prop"));

    Beam(p, 1);
    EXPECT_EQ(p->Charge(), 0.75f);
    EXPECT_TRUE(p->IsHovering());
    EXPECT_TRUE(Listed(p));
    EXPECT_TRUE(AllOnLayer(&p->gameObject(), "HoverProp"));
}

TEST_F(HoverObjectTest, ThresholdOfOneNeverHovers) {
    params->threshold = 1.f;
    PropManager* p = Prop("Crate");
    // Charge is full after 16 + 32 = 48 frames and is then clamped at 1. The comparison with the
    // threshold is strict, so 1 against 1 is not hovering.
    Beam(p, 200);
    EXPECT_FLOAT_EQ(p->Charge(), 1.f);
    EXPECT_FALSE(p->IsHovering());
    EXPECT_FALSE(Listed(p));
}

TEST_F(HoverObjectTest, WritingChargeNeverSwitchesHovering) {
    PropManager* p = Prop("Crate");
    // IsHovering follows the charge at once, but the hover list and the layer are switched only by
    // a frame, and none runs here. The two can therefore disagree between a write and the next
    // frame.
    p->SetCharge(0.9f);
    EXPECT_TRUE(p->IsHovering());
    EXPECT_FALSE(Listed(p));
    EXPECT_TRUE(AllOnLayer(&p->gameObject(), "Prop"));

    p->SetCharge(0.f);
    p->SetHealth(0.f);
    ASSERT_TRUE(BeamUntilHovering(p));
    // The same disagreement the other way round: the charge is below the threshold while the
    // object is still listed and on its hover layer.
    p->SetCharge(0.1f);
    EXPECT_FALSE(p->IsHovering());
    EXPECT_TRUE(Listed(p));
    EXPECT_TRUE(AllOnLayer(&p->gameObject(), "HoverProp"));

    // Writes are clamped to 0..1 rather than rejected: -3 becomes 0 and 7 becomes 1.
    p->SetCharge(-3.f);
    EXPECT_EQ(p->Charge(), 0.f);
    p->SetCharge(7.f);
    EXPECT_EQ(p->Charge(), 1.f);
    p->SetHealth(-1.f);
    EXPECT_EQ(p->Health(), 0.f);
}

TEST_F(HoverObjectTest, ChargeShowsAsOutlineThenFadeAndShrink) {
    // fadeThreshold 0.8, hoverMinScale 0.5, colorMinAlpha 0.25, outline 0.8 alpha and
    // 0.05 wide at full charge (TestHover.json).
    struct Case {
        float fadeThreshold, charge, scale, alpha;
    };
    // Above fadeThreshold the rest of the charge range is mapped to 0..1. At charge 0.9 that is
    // (0.9 - 0.8) / (1 - 0.8) = 0.5, so the scale is halfway from 1 to 0.5, 0.75, and the alpha
    // halfway from 1 to 0.25, 0.625. A fadeThreshold of 1 leaves a range of zero width, and even
    // full charge must then show no fade.
    const Case cases[] = {
        {0.8f, 0.f, 1.f, 1.f},     {0.8f, 0.4f, 1.f, 1.f},  {0.8f, 0.8f, 1.f, 1.f},
        {0.8f, 0.9f, 0.75f, 0.625f}, {0.8f, 1.f, 0.5f, 0.25f},
        {1.f, 1.f, 1.f, 1.f},  // no fade at all: only the outline shows the charge
    };
    PropManager* p = Prop("Crate");
    for (const Case& c : cases) {
        SCOPED_TRACE("fadeThreshold " + std::to_string(c.fadeThreshold) + ", charge " + std::to_string(c.charge));
        // Set before the charge, because SetCharge updates the look immediately and no frame
        // follows to refresh it.
        params->fadeThreshold = c.fadeThreshold;
        p->SetCharge(c.charge);
        EXPECT_NEAR(p->Scale().x, c.scale, 1e-5f);
        EXPECT_NEAR(p->Scale().y, c.scale, 1e-5f);
        for (const game::MaterialRef& m : p->Outlinables) {
            EXPECT_NEAR(m->color.a, c.alpha, 1e-5f);
            EXPECT_NEAR(m->GetColor("_OtlColor").a, 0.8f * c.charge, 1e-5f);
            EXPECT_NEAR(m->GetFloat("_OtlWidth"), 0.05f * c.charge, 1e-5f);
        }
    }
}

TEST_F(HoverObjectTest, HoveringSwitchesLayerAndPhysicsBothWays) {
    PropManager* p = Prop("Crate");
    // From full health this takes 16 frames of damage and 17 of charge, since 16 * 0.03125 only
    // equals the threshold of 0.5.
    ASSERT_TRUE(BeamUntilHovering(p));
    Rigidbody* rb = Body(p);
    EXPECT_TRUE(AllOnLayer(&p->gameObject(), "HoverProp"));
    EXPECT_FALSE(rb->useGravity());
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(Listed(p));
    // The fly part has a target only while the object hovers; it is cleared again when hovering
    // ends.
    EXPECT_TRUE(p->fly->targetBox.has_value());

    // Left alone, the charge drains back through the threshold and on to 0.
    int frames = 0;
    while (p->IsHovering() && frames++ < 100) Frames(1);
    EXPECT_TRUE(AllOnLayer(&p->gameObject(), "Prop"));
    EXPECT_TRUE(rb->useGravity());
    // The prop started out kinematic but does not go back to that: after its first hover it stays
    // a dynamic body and falls.
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(Listed(p));
    EXPECT_FALSE(p->fly->targetBox.has_value());
    EXPECT_FALSE(p->vanish->OnLifetime());  // still some charge

    // Draining 1 / 64 per frame, the remaining charge of about 0.5 needs some 32 frames. The cap
    // of 100 only keeps a failure from looping forever.
    frames = 0;
    while (p->HasCharge() && frames++ < 100) Frames(1);
    EXPECT_FALSE(p->HasCharge());
    EXPECT_TRUE(p->vanish->OnLifetime());
}

TEST_F(HoverObjectTest, PushedObjectIsWholeAgainAtOnce) {
    PropManager* p = Prop("Crate");
    p->SetHealth(0.f);
    ASSERT_TRUE(BeamUntilHovering(p));
    Beam(p, 40);  // well into the fade
    // Makes sure the fade really shrank the prop, or the scale of 1 after the push would prove
    // nothing.
    ASSERT_LT(p->Scale().x, 0.9f);
    const Vector3 target = p->Position() + Vector3(0.f, 0.f, 20.f);

    // No frame runs between the push and the checks, so MakePush itself has to reset the charge,
    // the look, the layer, the list and gravity.
    p->MakePush(target);
    EXPECT_EQ(p->Charge(), 0.f);
    EXPECT_FLOAT_EQ(p->Scale().x, 1.f);
    for (const game::MaterialRef& m : p->Outlinables) {
        EXPECT_FLOAT_EQ(m->color.a, 1.f);
        EXPECT_FLOAT_EQ(m->GetColor("_OtlColor").a, 0.f);
        EXPECT_FLOAT_EQ(m->GetFloat("_OtlWidth"), 0.f);
    }
    EXPECT_FALSE(Listed(p));
    EXPECT_TRUE(AllOnLayer(&p->gameObject(), "Prop"));
    EXPECT_TRUE(Body(p)->useGravity());
    EXPECT_TRUE(p->vanish->OnLifetime());
    EXPECT_TRUE(p->onPush());
    ASSERT_TRUE(p->push->pushDirection.has_value());
    // The direction is normalised: a target 20 units straight ahead gives z = 1, not 20.
    EXPECT_NEAR(p->push->pushDirection->z, 1.f, 1e-5f);
}

TEST_F(HoverObjectTest, NothingChangesWhileTheGameIsNotPlaying) {
    PropManager* p = Prop("Crate");
    for (game::GameState s : {game::GameState::Inactive, game::GameState::Failed, game::GameState::Finished}) {
        gm->SetState(s);
        // 30 frames would be nearly twice what it takes to use up the full health if the beam
        // counted.
        Beam(p, 30);
        EXPECT_FLOAT_EQ(p->Health(), 1.f);
    }
    // A mark left by a frame that did not play does not count later.
    gm->SetState(game::GameState::Inactive);
    // Leaves a single mark for a frame that does not play. If that frame failed to clear it, the
    // playing frame below would lower the health to 0.9375.
    p->ApplyHoverBeam();
    Frames(1);
    gm->SetState(game::GameState::Playing);
    Frames(1);
    EXPECT_FLOAT_EQ(p->Health(), 1.f);
}

TEST_F(HoverObjectTest, ObjectUnderTheBeamEveryFrameNeverVanishes) {
    // With no delay at all, any timer left running would fade the object in the next frame.
    params->destroyTime = {0.f, 0.f};
    PropManager* p = Prop("Crate");
    // The Ref turns false once the object is destroyed, so the check after the beam comes before p
    // is used again.
    Ref<SceneObject> obj(&p->gameObject());
    Beam(p, 300);  // through the loss of health (which restarts the timer) and the charge
    ASSERT_TRUE(obj);
    EXPECT_FALSE(p->onVanish());
    EXPECT_TRUE(p->IsHovering());

    // Left alone it drains; the timer starts at charge 0 and fires in the next frame.
    int frames = 0;
    while (p->HasCharge() && frames++ < 200) Frames(1);
    EXPECT_TRUE(p->vanish->OnLifetime());
    EXPECT_FALSE(p->onVanish());
    Frames(1);
    EXPECT_TRUE(p->onVanish());
}

TEST_F(HoverObjectTest, VanishFadesTheOutlineAndDestroys) {
    params->destroyTime = {0.f, 0.f};
    params->destroySpeed = 0.5f;
    PropManager* p = Prop("Crate");
    Ref<PropManager> ref(p);
    // A push starts the lifetime timer even on an untouched prop with no charge, and with zero
    // delay the next frame begins the fade.
    p->MakePush(p->Position() + Vector3(0.f, 0.f, 5.f));
    Frames(1);
    ASSERT_TRUE(p->onVanish());
    // A vanishing object can no longer be picked up: ApplyHoverBeam leaves no mark on it.
    EXPECT_FALSE(p->CanHover());
    p->ApplyHoverBeam();
    EXPECT_FALSE(p->underBeam);
    p->vanish->StopTimer();  // fading is final

    // In-out quadratic over 0.5 s.
    Frames(8);
    // 8 frames are 0.125 s, a quarter of the fade; the ease gives 2 * 0.25 * 0.25 = 0.125, so the
    // alpha is 0.875.
    for (const game::MaterialRef& m : p->Outlinables) EXPECT_NEAR(m->color.a, 1.f - EaseValue(Ease::InOutQuad, 0.25f), 1e-4f);
    Frames(8);
    for (const game::MaterialRef& m : p->Outlinables) EXPECT_NEAR(m->color.a, 0.5f, 1e-4f);
    float last = p->Outlinables[0]->color.a;
    // These bring the fade to 31 of its 32 frames, so the object must still exist afterwards and
    // the alpha must not have risen on the way.
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        EXPECT_LE(p->Outlinables[0]->color.a, last);
        last = p->Outlinables[0]->color.a;
    }
    ASSERT_TRUE(ref);
    // Passes the end of the fade, where the object is destroyed and its entry leaves the island's
    // list.
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(island->Props.size(), 2u);
    for (const auto& r : island->Props) EXPECT_TRUE(r);
}

TEST_F(HoverObjectTest, OutlinedPartDestroyedWhileChargingDropsOutOfTheOutline) {
    params->destroyTime = {0.f, 0.f};
    params->destroySpeed = 0.5f;
    PropManager* p = Prop("Barrel");
    Ref<PropManager> ref(p);
    SceneObject* hoop = Find("/Island_1/Barrel/Hoop.Top");
    ASSERT_NE(hoop, nullptr);
    Renderer* hoopRenderer = hoop->GetComponent<Renderer>();
    ASSERT_NE(hoopRenderer, nullptr);
    ASSERT_EQ(p->Outlinables.size(), 3u);
    // The size serves as "not found"; the assert after the search rejects it before it is used as
    // an index.
    size_t gone = p->Outlinables.size();
    for (size_t i = 0; i < p->Outlinables.size(); ++i)
        if (p->Outlinables[i].get() == hoopRenderer->sharedMaterial()) gone = i;
    ASSERT_LT(gone, p->Outlinables.size());

    p->SetHealth(0.f);
    Beam(p, 10);
    ASSERT_TRUE(p->HasCharge());
    SceneObject::DestroyImmediate(hoop);
    // The destroyed part's entry goes empty but keeps its slot, so the other indices stay valid
    // and loops over Outlinables must skip empty entries.
    EXPECT_FALSE(p->Outlinables[gone]);

    // Charging, draining, the push and the vanishing fade all go on over the parts left.
    ASSERT_TRUE(BeamUntilHovering(p));
    // Enough to fill the charge from just above 0.5 to 1, so the fade also runs with the empty
    // entry in the list.
    Beam(p, 20);
    for (size_t i = 0; i < p->Outlinables.size(); ++i) {
        if (i == gone) continue;
        ASSERT_TRUE(p->Outlinables[i]) << i;
        EXPECT_NEAR(p->Outlinables[i]->GetFloat("_OtlWidth"), 0.05f * p->Charge(), 1e-5f) << i;
    }
    Frames(5);
    p->MakePush(p->Position() + Vector3(0.f, 0.f, 5.f));
    Frames(1);
    ASSERT_TRUE(p->onVanish());
    // Half of the 32-frame fade, where the in-out ease is at 0.5.
    Frames(16);
    for (size_t i = 0; i < p->Outlinables.size(); ++i) {
        if (i == gone) continue;
        EXPECT_NEAR(p->Outlinables[i]->color.a, 0.5f, 1e-4f) << i;
    }
    Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(HoverObjectTest, IdleVanishingKindStartsItsTimerWhenLeftAlone) {
    // Equal ends of the range fix the delay at 0.5 s, so the expiry can be predicted to the frame.
    params->destroyTime = {0.5f, 0.5f};
    SceneObject* o = MakeBody("Shard", {0.f, 5.f, 20.f});
    auto* s = o->AddComponent<hover_stage::Shard>();
    Frames(3);
    // Connecting to the island happens once, not per frame, and even while the object is dormant.
    EXPECT_EQ(s->connects, 1);
    EXPECT_FALSE(s->HoverAvailable);
    s->ApplyHoverBeam();
    EXPECT_FALSE(s->underBeam);  // dormant: the beam ignores it
    EXPECT_FALSE(s->vanish->OnLifetime());

    s->MakeHoverAvailable();
    EXPECT_TRUE(AllOnLayer(o, "Fragment"));
    EXPECT_EQ(o->tag(), "Hover");
    // Unlike the props, which stay kinematic until they first hover, this kind is released to
    // physics as soon as it becomes available.
    EXPECT_FALSE(s->RigBodies.front()->isKinematic());
    EXPECT_FLOAT_EQ(s->RigBodies.front()->mass(), params->fragParams.totalMass);
    Frames(1);
    EXPECT_TRUE(s->vanish->OnLifetime());

    // Every frame under the beam stops it; while the charge drains it stays stopped. (Its
    // health goes first, since losing it restarts the timer.)
    s->SetHealth(0.f);
    for (int i = 0; i < 30; ++i) {
        Beam(s, 1);
        EXPECT_FALSE(s->vanish->OnLifetime());
    }
    ASSERT_TRUE(s->HasCharge());
    while (s->HasCharge()) {
        // Checked before the frame runs, because the frame that drains the last charge also starts
        // the timer.
        EXPECT_FALSE(s->vanish->OnLifetime());
        Frames(1);
    }
    EXPECT_TRUE(s->vanish->OnLifetime());
    // Left idle, the running timer is kept, not pushed on: it runs out after its delay.
    const float due = *s->vanish->destroyTime;
    EXPECT_NEAR(due - Time::time(), 0.5f, 1e-5f);
    // 32 frames are exactly 0.5 s and land on the due time itself; the object vanishes only once
    // that time has passed, one frame later.
    Frames(32);
    EXPECT_FALSE(s->onVanish());
    Frames(1);
    EXPECT_TRUE(s->onVanish());
}

TEST_F(HoverObjectTest, DestructionLeavesTheIslandAndTheHoverList) {
    PropManager* p = Prop("Barrel");
    p->SetHealth(0.f);
    ASSERT_TRUE(BeamUntilHovering(p));
    ASSERT_TRUE(Listed(p));
    // Destroyed in mid-hover, so it has to leave both lists without the usual end of hovering. The
    // frame that follows lets the removal finish before they are read.
    SceneObject::Destroy(&p->gameObject());
    Frames(1);
    EXPECT_TRUE(gm->Hovers.empty());
    ASSERT_EQ(island->Props.size(), 2u);
    for (const auto& r : island->Props) EXPECT_NE(r->gameObject().name(), "Barrel");
}

} // namespace hover_object_test
