#include <gtest/gtest.h>

#include <set>

#include "PlayStage.h"
#include "app/LevelSummary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputRecording.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/camera/CameraMove.h"
#include "game/camera/CameraWalk.h"

using namespace engine;
using game::CameraMove;

namespace camera_play_test {

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.f * std::acos(d));
}

// The shipped rig through two levels of autoplay: every framing (follow, walk with the
// sway running, fight) is reached exactly as authored, and no frame turns the camera by
// more than 1.5 degrees except the cut a fresh rig makes when a level loads.
TEST(CameraPlayTest, TheShippedRigReachesEveryFramingAndNeverJerks) {
    auto world = play_stage::GameWorld(1);
    world->SetInputSource(std::make_unique<game::AutoPlayer>());
    app::LevelSummary summary;
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));

    enum Framing { Follow, Walk, Fight };
    std::set<Framing> reached;
    int swayingAtWalk = 0, walkArrivals = 0;
    auto check = [&](Framing expected) {
        CameraMove* cam = CameraMove::Instance;
        ASSERT_NE(cam, nullptr);
        // OnFollow ends both the follow and the walk move: tell them by where the camera is.
        const bool walk = expected != Fight && glm::distance(cam->LocalPosition(), cam->walkOri.position) <
                                                   glm::distance(cam->LocalPosition(), cam->followOri.position);
        const toolkit::Orientation& o = expected == Fight ? cam->fightOri : walk ? cam->walkOri : cam->followOri;
        const Framing got = expected == Fight ? Fight : (walk ? Walk : Follow);
        EXPECT_LT(glm::distance(cam->LocalPosition(), o.position), 1e-4f) << got;
        const Quaternion framing = cam->walk ? cam->walk->FramingRotation() : cam->LocalRotation();
        EXPECT_LT(AngleBetween(framing, EulerToQuat(o.angles)), 0.01f) << got;
        reached.insert(got);
        if (walk) {
            ++walkArrivals;
            if (cam->walk->OnWalk) ++swayingAtWalk;
        }
    };
    CameraMove::OnFollow.Add(HandlerId{&reached, {}}, [&] { check(Follow); });
    CameraMove::OnFight.Add(HandlerId{&reached, {}}, [&] { check(Fight); });

    // A new level's rig may be allocated where the old one was: tell rigs apart by id.
    uint64_t seen = 0;
    Quaternion last{1.f, 0.f, 0.f, 0.f};
    float steepest = 0.f, worstWalkOff = 0.f;
    int swayFrames = 0;
    int frames = 0;
    for (; frames < 60 * 60 * 6 && summary.EndedCount() < 2; ++frames) {
        world->RunFrame();
        CameraMove* cam = CameraMove::Instance;
        if (!cam) continue;
        const Quaternion now = cam->transform().rotation();
        if (cam->InstanceId() == seen) {
            const float turn = AngleBetween(last, now);
            steepest = std::max(steepest, turn);
            EXPECT_LE(turn, 1.5f) << "frame " << frames;
        }
        seen = cam->InstanceId();
        last = now;
        // Resting on the walk framing with the sway running: the framing stays as authored.
        if (cam->walk && cam->walk->OnWalk && !cam->moveTwn.IsActive() &&
            glm::distance(cam->LocalPosition(), cam->walkOri.position) < 1e-4f) {
            ++swayFrames;
            const float off = AngleBetween(cam->walk->FramingRotation(), EulerToQuat(cam->walkOri.angles));
            worstWalkOff = std::max(worstWalkOff, off);
        }
    }
    ASSERT_EQ(summary.EndedCount(), 2);
    EXPECT_EQ(summary.entries()[0].result, "finished");
    EXPECT_EQ(reached, (std::set<Framing>{Follow, Walk, Fight}));
    EXPECT_GT(walkArrivals, 0);
    EXPECT_EQ(swayingAtWalk, walkArrivals);  // the sway runs on top of the walk framing
    EXPECT_GT(steepest, 0.05f);              // the camera did turn
    EXPECT_GT(swayFrames, 25);  // the short runs between waves sway for about half a second
    EXPECT_LT(worstWalkOff, 0.01f);
    CameraMove::OnFollow.Remove(HandlerId{&reached, {}});
    CameraMove::OnFight.Remove(HandlerId{&reached, {}});
    world->Shutdown();
}

} // namespace camera_play_test
