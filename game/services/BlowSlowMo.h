#pragma once
#include "game/services/SlowMoParams.h"

namespace game {

// A hit-stop: the time scale drops to `slow.timeC` over `slow.duration` (game time),
// stays there for `hold` real seconds, then goes back to normal speed over `recover`
// (game time).
struct BlowSlowMo {
    SlowMoParams slow{0.3f, 0.05f};
    float hold = 0.3f;
    float recover = 0.3f;

    template <class V>
    void Fields(V& v) {
        v("slow", slow);
        v("hold", hold);
        v("recover", recover);
    }
};

} // namespace game
