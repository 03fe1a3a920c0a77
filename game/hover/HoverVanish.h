#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/hover/MaterialRef.h"
#include "toolkit/core/RangeF.h"

namespace game {

class HoverObject;

// Removes an object the beam has left alone: once its timer runs out, its outline
// materials fade to transparent and the object is destroyed. Fading is final.
class HoverVanish : public engine::Component {
public:
    // Engine hooks
    void Awake() override;
    // CheckTimer, unless a hover object drives it: then it leaves the LateUpdate list
    // (the hover object brings it back when it dies).
    void LateUpdate() final;
    void OnDestroy() override;

    // The timer
    // Once per frame, whether or not the game is playing. The hover object runs it right
    // after its own refresh, so a frame under the beam stops the timer before it is read.
    void CheckTimer();
    void RestartTimer();  // a running timer is replaced
    void StopTimer();
    bool OnLifetime() const { return destroyTime.has_value(); }

    // The fade-out
    void DestroyObject();
    void SetTotalAlpha(float alpha);
    void WasFaded();

    // Read-only shortcuts
    const std::vector<MaterialRef>& materials() const;
    toolkit::RangeF destroyRange() const;
    float fadeTime() const;

    engine::Ref<HoverObject> manager;
    std::optional<float> destroyTime;  // game time at which vanishing is due
    bool OnVanish = false;

private:
    engine::TweenHandle fadeTw;
};

} // namespace game
