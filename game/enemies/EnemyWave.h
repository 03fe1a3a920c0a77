#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/hover/MaterialRef.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class EnemyManager;

// The frozen tint of an enemy whose wave has not been played, and its thaw back to its
// own colours.
class EnemyWave : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;
    void Start() override;  // SaveColors, then MakeFrozen; the body held still
    void OnDestroy() override;

    void SaveColors();
    void MakeFrozen();
    void UnfreezeEnemy();  // tweens every material back to its saved colour

    // The enemy's outline materials (its own instances).
    const std::vector<MaterialRef>& materials() const;

    template <class V>
    void Fields(V& v) {
        v("frozenColor", frozenColor);
        v("unfreezeTime", unfreezeTime);
    }

    engine::Color frozenColor{0.7f, 0.85f, 1.f, 1.f};
    float unfreezeTime = 0.5f;

private:
    void KillThaw();

    engine::Ref<EnemyManager> manager;
    std::vector<engine::Color> oldColors;
    std::vector<engine::TweenHandle> colorTws;
};

} // namespace game
