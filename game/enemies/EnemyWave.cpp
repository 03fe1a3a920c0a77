#include "game/enemies/EnemyWave.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/tween/TransformTweens.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyManager.h"

namespace game {

SKY_COMPONENT(EnemyWave, toolkit::MonoValues);

void EnemyWave::Awake() { manager.Reset(GetComponent<EnemyManager>()); }

void EnemyWave::Start() {
    SaveColors();
    MakeFrozen();
    // A statue until its wave: a breathing pose would keep every limb's body awake in
    // the physics step for the whole level. Its clock starts at the thaw, from rest.
    if (manager && !manager->IsActivated)
        if (EnemyBody* body = manager->Body.get()) body->Freeze();
}

void EnemyWave::OnDestroy() { KillThaw(); }

const std::vector<MaterialRef>& EnemyWave::materials() const {
    static const std::vector<MaterialRef> none;
    return manager ? manager->Outlinables : none;
}

void EnemyWave::SaveColors() {
    oldColors.clear();
    // A material already gone keeps its slot, so the colours stay in step with the list.
    for (const MaterialRef& m : materials()) oldColors.push_back(m ? m->color : engine::Color(1.f));
}

void EnemyWave::MakeFrozen() {
    for (const MaterialRef& m : materials())
        if (m) m->color = frozenColor;
}

void EnemyWave::UnfreezeEnemy() {
    KillThaw();
    if (manager)
        if (EnemyBody* body = manager->Body.get()) body->Thaw();
    const auto& list = materials();
    for (size_t i = 0; i < oldColors.size() && i < list.size(); ++i)
        // The tween watches the material itself: a renderer destroyed mid-thaw ends it.
        if (engine::MaterialPtr m = list[i].lock())
            colorTws.push_back(engine::TransformTweens::DOColor(m, oldColors[i], unfreezeTime));
}

void EnemyWave::KillThaw() {
    for (engine::TweenHandle& t : colorTws) t.Kill();
    colorTws.clear();
}

} // namespace game
