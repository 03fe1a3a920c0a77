#pragma once
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "toolkit/components/ToonColor.h"

namespace toolkit {

// Tweened changes of a toon-shaded renderer's colour and brightness. Holds at most one
// colour tween and one brightness tween; starting another of the same kind kills the
// running one where it stands.
class AnimateToon : public ToonColor {
public:
    // Colour: of every material at once (total), or of the first one only.
    void ColorToon(const engine::Color& color, float time, bool total = true,
                   engine::Ease ease = engine::Ease::InOutQuad);
    // Brightness of every material, from its current value.
    void BrightenToon(float value, float time, engine::Ease ease = engine::Ease::InOutQuad);
    // `number` rises to `value` and back, all within `time` seconds; below 2 counts as 1.
    void BrightPulse(float value, float time, int number = 1, engine::Ease ease = engine::Ease::InOutQuad);

    void OnDestroy() override;

private:
    engine::TweenHandle colorTw;
    engine::TweenHandle brightTw;
};

} // namespace toolkit
