#include "game/enemies/EnemyWave.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/tween/TransformTweens.h"
#include "game/enemies/EnemyManager.h"

namespace game {

SKY_COMPONENT(EnemyWave, toolkit::MonoValues);

void EnemyWave::Awake() { manager.Reset(GetComponent<EnemyManager>()); }

void EnemyWave::Start() {
    SaveColors();
    MakeFrozen();
}

void EnemyWave::OnDestroy() { KillThaw(); }

const std::vector<engine::Material*>& EnemyWave::materials() const {
    static const std::vector<engine::Material*> none;
    return manager ? manager->Outlinables : none;
}

void EnemyWave::SaveColors() {
    oldColors.clear();
    for (const engine::Material* m : materials()) oldColors.push_back(m->color);
}

void EnemyWave::MakeFrozen() {
    for (engine::Material* m : materials()) m->color = frozenColor;
}

void EnemyWave::UnfreezeEnemy() {
    KillThaw();
    const auto& list = materials();
    for (size_t i = 0; i < oldColors.size() && i < list.size(); ++i)
        colorTws.push_back(engine::TransformTweens::DOColor(*list[i], oldColors[i], unfreezeTime, this));
}

void EnemyWave::KillThaw() {
    for (engine::TweenHandle& t : colorTws) t.Kill();
    colorTws.clear();
}

} // namespace game
