#pragma once
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class PikemanManager;

// A running pikeman's fail test: at or within failRadius of the character on the
// ground plane, the level is failed (every frame while that holds).
class PikemanCheck : public toolkit::MonoValues {
public:
    void Awake() override;
    void Update() override;

    void CheckIfFail();

    const toolkit::MonoValues* player() const;  // the player's root
    bool onAttack() const;

    template <class V>
    void Fields(V& v) {
        v("failRadius", failRadius);
    }

    float failRadius = 1.f;

private:
    engine::Ref<PikemanManager> manager;
};

} // namespace game
