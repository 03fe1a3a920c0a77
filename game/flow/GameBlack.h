#pragma once
#include "engine/tween/TweenHandle.h"
#include "game/core/Service.h"
#include "toolkit/components/ImageColor.h"

namespace game {

// The full-screen black image that hides each level switch. Holds at most one fade:
// a new one replaces the running one, which then never reports completion. Each fade
// starts from its fixed start value, not from the current alpha, and follows game
// time.
class GameBlack : public Service<GameBlack, toolkit::ImageColor> {
public:
    // Engine hooks
    void Start() override;  // opens the game with a fade from black
    void OnDestroy() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Fades. Each completed one tells the GameManager that was current when it began.
    void ShowBlack();  // after showDelay, 0 -> 1 over showTime; then BlackWasShown
    void HideBlack();  // 1 -> 0 over hideTime; then BlackWasHidden
    // Stops the fades of this object and leaves the screen black.
    void Reset();

    template <class V>
    void Fields(V& v) {
        v("showDelay", showDelay);
        v("showTime", showTime);
        v("hideTime", hideTime);
    }

    float showDelay = 0.f;
    float showTime = 0.5f;
    float hideTime = 0.5f;
    engine::TweenHandle tween;
};

} // namespace game
