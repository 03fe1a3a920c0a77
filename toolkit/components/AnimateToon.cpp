/*
 * Runs colour and brightness changes of a toon renderer as tweens, with one handle for each kind.
 * Each starter kills its own handle first, then gives up if there is no tween manager or renderer,
 * so a call that cannot start still stops the previous tween.
 */
#include "toolkit/components/AnimateToon.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"

namespace toolkit {

SKY_COMPONENT(AnimateToon, ToonColor);

namespace {
engine::TweenHandle MaterialColorTween(engine::TweenManager& tm, engine::Material* m, const engine::Color& color,
                                       float time, engine::Ease ease) {
    // Both lambdas hold the raw material pointer, so the tween must be killed before the material
    // goes away.
    return tm.To([m] { return m->color; }, [m](engine::Vector4 c) { m->color = c; }, color, time).SetEase(ease);
}
} // namespace

void AnimateToon::ColorToon(const engine::Color& color, float time, bool total, engine::Ease ease) {
    colorTw.Kill();
    engine::TweenManager* tm = engine::TweenManager::Current();
    engine::Renderer* r = Render();
    if (!tm || !r) return;
    if (!total) {
        colorTw = MaterialColorTween(*tm, r->material(), color, time, ease);
        return;
    }
    engine::Sequence seq = tm->NewSequence();
    bool first = true;
    for (engine::Material* m : r->materials()) {
        const engine::TweenHandle t = MaterialColorTween(*tm, m, color, time, ease);
        // The first tween opens the sequence and the others join it, so all materials change
        // together and one handle stops them all.
        if (first)
            seq.Append(t);
        else
            seq.Join(t);
        first = false;
    }
    colorTw = seq;
}

void AnimateToon::BrightenToon(float value, float time, engine::Ease ease) {
    brightTw.Kill();
    engine::TweenManager* tm = engine::TweenManager::Current();
    if (!tm || !Render()) return;
    brightTw = tm->To([this] { return Brightness(); }, [this](float v) { SetBrightness(v); }, value, time)
                   .SetEase(ease);
}

void AnimateToon::BrightPulse(float value, float time, int number, engine::Ease ease) {
    brightTw.Kill();
    engine::TweenManager* tm = engine::TweenManager::Current();
    if (!tm || !Render()) return;
    // If a running tween was just killed halfway, the pulses return to that halfway brightness.
    const float start = Brightness();
    const int pulses = number < 2 ? 1 : number;
    // Each pulse has two legs: with time 1 and number 2, four legs of 0.25 seconds.
    const float half = time / static_cast<float>(pulses) / 2.f;
    auto set = [this](float v) { SetBrightness(v); };
    engine::Sequence seq = tm->NewSequence();
    for (int i = 0; i < pulses; ++i) {
        seq.Append(tm->FromTo(set, start, value, half).SetEase(ease));
        seq.Append(tm->FromTo(set, value, start, half).SetEase(ease));
    }
    brightTw = seq;
}

void AnimateToon::OnDestroy() {
    // The tweens write through this component and its materials.
    colorTw.Kill();
    brightTw.Kill();
}

} // namespace toolkit
