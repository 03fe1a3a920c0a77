#include "game/camera/CameraMove.h"

#include "engine/core/ComponentRegistry.h"
#include "game/camera/CameraWalk.h"
#include "toolkit/ext/TweenExt.h"

namespace game {

SKY_COMPONENT(CameraMove, toolkit::MonoValues);

CameraMove* CameraMove::Instance = nullptr;
engine::StaticEvent<> CameraMove::OnFollow;
engine::StaticEvent<> CameraMove::OnFight;

namespace {
engine::StaticReset s_instanceReset([] { CameraMove::Instance = nullptr; });
}

void CameraMove::Awake() {
    Instance = this;
    walk.Reset(GetComponent<CameraWalk>());
    MoveToWalk(false, false);
}

void CameraMove::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraMove::MoveToWalk(bool wave, bool anim) {
    if (wave) StartWalk();
    MoveTo(wave ? walkOri : followOri, anim ? followTime : 0.f, OnFollow);
}

void CameraMove::MoveToFight(bool anim) { MoveTo(fightOri, anim ? fightTime : 0.f, OnFight); }

void CameraMove::StartWalk() {
    if (walk) walk->StartWalk();
}

void CameraMove::EndWalk() {
    if (walk) walk->EndWalk();
}

void CameraMove::MoveTo(const toolkit::Orientation& orient, float time, const engine::Event<>& callback) {
    const engine::Event<> handlers = callback;
    moveTwn.Kill();
    if (time > 0.f) {
        moveTwn = toolkit::TweenExt::DOLocalOrient(transform(), orient, time, engine::Ease::InOutQuad);
        moveTwn.OnComplete([handlers] { handlers.Invoke(); });
    } else {
        SetLocalOrientation(orient);
        handlers.Invoke();
    }
}

} // namespace game
