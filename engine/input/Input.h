#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class InputSource;

// The primary pointer as the game reads it, once per frame. With multi-touch off only
// the first finger down counts until it lifts; further fingers are ignored.
class Input {
public:
    static bool GetPointerDown();   // pressed this frame
    static bool GetPointer();       // held (including the frame of the press)
    static bool GetPointerUp();     // released this frame
    static Vector2 pointerPosition();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
    // Observers (a recorder) see every event the frame consumed.
    static const std::vector<PointerEvent>& FrameEvents();

    // Driven by the world.
    static void BeginFrame(InputSource& source);
    static void Apply(const std::vector<PointerEvent>& events);
    static void Reset();
};

// Screen size in pixels (the window's drawable size; a phone-shaped default headless),
// and how many of them make one point of the window (a CSS pixel in the browser): what
// keeps things meant for the eye, like the HUD, the same size on every screen.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    static float pixelRatio();
    static void SetPixelRatio(float ratio);  // ignores ratios of 0 or less
    // Back to the headless default (a new world starts with it; a window sets its own).
    static void Reset();
};

} // namespace engine
