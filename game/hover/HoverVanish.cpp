/*
 * Counts down to an object's removal and fades it out. RestartTimer sets a random due time,
 * StopTimer clears it, and CheckTimer starts the fade once that time has passed. The hover object
 * normally drives the check, and this component's own LateUpdate takes over when there is none.
 * Once OnVanish is set, the timer calls do nothing more.
 */
#include "game/hover/HoverVanish.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/core/HoverParameters.h"
#include "game/hover/HoverObject.h"
#include "toolkit/ext/MaterialExt.h"

namespace game {

SKY_COMPONENT(HoverVanish, engine::Component);

namespace {
const std::vector<MaterialRef> kNoMaterials;
} // namespace

void HoverVanish::Awake() {
    if (!manager) manager.Reset(GetComponent<HoverObject>());
}

void HoverVanish::LateUpdate() {
    if (manager)
        WantHooks(kLateUpdateHook, false);
    else
        CheckTimer();
}

void HoverVanish::CheckTimer() {
    if (!OnVanish && destroyTime && engine::Time::time() > *destroyTime) DestroyObject();
}

void HoverVanish::OnDestroy() { fadeTw.Kill(); }

void HoverVanish::RestartTimer() {
    if (OnVanish) return;
    destroyTime = engine::Time::time() + destroyRange().Random();
    // The timer is read in the hover object's LateUpdate (or this one's, alone).
    if (manager) manager->ResumeRefresh();
    // Joining is harmless with a manager too: LateUpdate then takes itself off the list at its
    // next run.
    WantHooks(kLateUpdateHook, true);
}

void HoverVanish::StopTimer() {
    if (OnVanish) return;
    destroyTime.reset();
}

void HoverVanish::DestroyObject() {
    if (OnVanish) return;
    // Set before the fade starts, since CanHover reads it to keep the beam away.
    OnVanish = true;
    fadeTw.Kill();
    engine::TweenManager* tweens = engine::TweenManager::Current();
    // With no tween manager there is nothing to run the fade, so the object goes at once.
    if (!tweens) {
        WasFaded();
        return;
    }
    // The callbacks hold this reference instead of a bare pointer, so they do nothing if the
    // component is gone before the tween ends.
    engine::Ref<HoverVanish> self(this);
    fadeTw = tweens->FromTo([self](float a) { if (self) self->SetTotalAlpha(a); }, 1.f, 0.f, fadeTime())
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([self] { if (self) self->WasFaded(); });
}

void HoverVanish::SetTotalAlpha(float alpha) {
    for (const MaterialRef& m : materials())
        if (m) toolkit::MaterialExt::SetAlpha(m.get(), alpha);
}

void HoverVanish::WasFaded() { engine::SceneObject::Destroy(&gameObject()); }

const std::vector<MaterialRef>& HoverVanish::materials() const {
    return manager ? manager->Outlinables : kNoMaterials;
}

toolkit::RangeF HoverVanish::destroyRange() const {
    return manager ? manager->allParams().destroyTime : toolkit::RangeF();
}

float HoverVanish::fadeTime() const { return manager ? manager->allParams().destroySpeed : 0.f; }

} // namespace game
