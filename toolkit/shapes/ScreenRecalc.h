#pragma once

namespace toolkit {

// Sizes laid out for the reference 1125 x 2436 screen, in pixels of the actual screen.
struct ScreenRecalc {
    static float WidthRecalc(float val);
    static float HeightRecalc(float val);
};

} // namespace toolkit
