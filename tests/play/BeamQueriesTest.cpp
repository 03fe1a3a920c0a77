#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedLevel.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/islands/MainFortress.h"
#include "game/islands/PropSpawn.h"
#include "game/player/BeamCast.h"
#include "toolkit/ext/GameObjectExt.h"

using namespace engine;

namespace beam_queries_test {

// The beam's and the prop spawners' queries, on the shipped level 8 as it is played:
// the set-only forms must find what the full queries find, for the beam aimed all over
// the fortress and its defenders, as they stand and as they move.
class BeamQueries : public shipped_level::ShippedLevel {
protected:
    static std::vector<Collider*> Sorted(std::vector<Collider*> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::vector<game::HoverObject*> Sorted(std::vector<game::HoverObject*> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    // The hover objects the beam marked before, from every hit of the full sweep.
    std::vector<game::HoverObject*> FullSweepHovers(const game::BeamCast& b) const {
        const Vector3 v = b.EndPoint() - b.StartPoint();
        std::vector<game::HoverObject*> out;
        for (const RaycastHit& h :
             Physics::SphereCastAll(b.StartPoint(), b.castRadius, v, glm::length(v) + b.castRadius * 0.5f, b.hoverMask)) {
            SceneObject* tagged = toolkit::GameObjectExt::FindFirstParentObject(&h.collider->gameObject(), nullptr, "Hover");
            if (game::HoverObject* ho = tagged ? tagged->GetComponent<game::HoverObject>() : nullptr) out.push_back(ho);
        }
        return out;
    }

    struct Tally {
        size_t aims = 0, swept = 0, hovers = 0, blocked = 0, spawnChecks = 0, taken = 0;
    };

    // The beam aimed across the fortress from the hand, and the spawners' checks.
    void CompareAll(Tally& tally, const std::string& when) {
        // The island in play now (the first may be done with by the later moments).
        game::IslandManager* here = game::GameManager::Instance ? game::GameManager::Instance->CurrentIsland() : nullptr;
        ASSERT_TRUE(Player() && here && here->Fortress) << when;
        game::BeamCast* beam = Player()->gameObject().GetComponentInChildren<game::BeamCast>();
        ASSERT_NE(beam, nullptr);
        const Vector3 start = (beam->startPoint ? beam->startPoint.get() : &beam->gameObject())->transform().position();
        const Vector3 fortress = here->Fortress->Position();
        for (float x = -6.f; x <= 6.f; x += 1.5f) {
            for (float y = -1.f; y <= 8.f; y += 1.5f) {
                const Vector3 target = fortress + Vector3(x, y, 0.f);
                const std::string what = when + " aim " + std::to_string(x) + "," + std::to_string(y);
                const Vector3 dir = glm::normalize(target - start);

                // Where the beam stops: at one of the nearest hits of the full sweep past its
                // start (adjacent chunks' faces are hit at the same distance).
                const std::vector<RaycastHit> obstacles =
                    Physics::SphereCastAll(start, game::BeamCast::kAimRadius, dir, beam->beamMaxLength, beam->beamMask);
                beam->AlignBeam(start, dir);
                const auto first = std::find_if(obstacles.begin(), obstacles.end(),
                                                [](const RaycastHit& h) { return h.distance > 0.f; });
                if (first == obstacles.end()) {
                    EXPECT_LT(glm::distance(beam->EndPoint(), start + dir * beam->beamMaxLength), 1e-3f) << what;
                } else {
                    const bool nearest = std::any_of(first, obstacles.end(), [&](const RaycastHit& h) {
                        return h.distance == first->distance && h.point == beam->EndPoint();
                    });
                    EXPECT_TRUE(nearest) << what;
                    ++tally.blocked;
                }

                // What the beam sweeps, collider by collider and as hover objects.
                const Vector3 v = beam->EndPoint() - beam->StartPoint();
                const float reach = glm::length(v) + beam->castRadius * 0.5f;
                std::vector<Collider*> full;
                for (const RaycastHit& h : Physics::SphereCastAll(start, beam->castRadius, v, reach, beam->hoverMask))
                    full.push_back(h.collider.get());
                EXPECT_EQ(Sorted(Physics::SphereCastAllColliders(start, beam->castRadius, v, reach, beam->hoverMask)),
                          Sorted(full))
                    << what;
                const std::vector<game::HoverObject*> swept = beam->SweepHovers();
                EXPECT_EQ(Sorted(swept), Sorted(FullSweepHovers(*beam))) << what;
                ++tally.aims;
                tally.swept += full.size();
                tally.hovers += swept.size();
            }
        }
        const uint32_t props = LayerMask::GetMask({"Prop"});
        for (const Ref<game::PropSpawn>& s : here->Spawns) {
            if (!s) continue;
            // The spawner's own check, and spheres about it that reach a prop's sides.
            for (float r : {s->checkRadius, 0.3f, 0.5f, 0.7f, 0.9f, 1.2f}) {
                const bool touching = !Physics::OverlapSphere(s->Position(), r, props).empty();
                EXPECT_EQ(Physics::CheckSphere(s->Position(), r, props), touching) << when << " spawner radius " << r;
                ++tally.spawnChecks;
                tally.taken += touching;
            }
            EXPECT_EQ(s->CheckFreeSpace(), Physics::OverlapSphere(s->Position(), s->checkRadius, props).empty()) << when;
        }
    }
};

TEST_F(BeamQueries, OnLevel8TheQuickQueriesFindWhatTheFullOnesFind) {
    Play(8);
    ASSERT_FALSE(HasFatalFailure());
    Tally tally;
    // As the first wave comes on, and twice more as the enemies advance and shoot.
    for (int moment = 0; moment < 3; ++moment) {
        ASSERT_FALSE(Failed()) << "moment " << moment;
        CompareAll(tally, "moment " + std::to_string(moment));
        ASSERT_FALSE(HasFatalFailure());
        RunSeconds(2.5f);
    }
    // The table means something: the beam is stopped and sweeps through much, and the
    // spawners' spheres find props and miss them.
    EXPECT_GT(tally.blocked, tally.aims / 2);
    EXPECT_GT(tally.swept, tally.aims);
    EXPECT_GT(tally.hovers, 0u);
    EXPECT_GT(tally.taken, 0u);
    EXPECT_LT(tally.taken, tally.spawnChecks);
}

} // namespace beam_queries_test
