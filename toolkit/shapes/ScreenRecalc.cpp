/*
 * Scales a layout length by the ratio of the actual screen to the reference one, each axis
 * separately: at 750 pixels wide, 90 becomes 60.
 */
#include "toolkit/shapes/ScreenRecalc.h"

#include "engine/input/Input.h"

namespace toolkit {

namespace {
constexpr float kReferenceWidth = 1125.f;
constexpr float kReferenceHeight = 2436.f;
} // namespace

float ScreenRecalc::WidthRecalc(float val) { return static_cast<float>(engine::Screen::width()) * val / kReferenceWidth; }

float ScreenRecalc::HeightRecalc(float val) {
    return static_cast<float>(engine::Screen::height()) * val / kReferenceHeight;
}

} // namespace toolkit
