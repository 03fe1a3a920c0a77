#pragma once

namespace engine {

// Easing curves (Robert Penner's formulas). A curve maps normalised time 0..1 to
// progress; every curve gives exactly 0 at 0 and exactly 1 at 1, so an eased tween
// always writes its precise end value. OutBack overshoots past 1 on the way.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InOutSine,
    OutCubic,
    InOutCubic,
    OutBack,

    // What a tween uses when nobody sets its easing: out-quadratic, the usual default of
    // common tweening libraries, and what the game's "library default" easing means.
    Default = OutQuad,
};

// Progress of `ease` at normalised time `t`; `t` is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

} // namespace engine
