#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace engine {

// An SDL window with a current OpenGL 3.3 core context: a real, resizable window, or
// a window of SDL's offscreen driver (EGL, no display needed) for screenshots and
// benchmarks. Holds SDL's video subsystem while it lives.
//
// In the browser the window is the page's canvas, laid out by the page; the canvas's
// drawing buffer is sized here (FitCanvas), not by SDL: its CSS size times the device
// pixel ratio, scaled down to at most kMaxCanvasPixels, so a dense phone screen costs
// no more to fill than a common one.
class SdlWindow {
public:
    static constexpr double kMaxCanvasPixels = 1.5e6;
    // The offscreen surface stands for a phone this many points tall (540 x 1170 by
    // default: 1.5 pixels a point).
    static constexpr float kOffscreenPointsHigh = 780.f;

    // Width and height are the size asked for, 0 for a phone-shaped default (540 x
    // 1170 offscreen). On failure returns nothing and sets `error`.
    static std::shared_ptr<SdlWindow> Open(bool offscreen, int width, int height, const std::string& title,
                                           std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    bool offscreen() const { return offscreen_; }
    // Drawable pixels, and the window's size in its own points (CSS pixels in the
    // browser): SDL's mouse positions are points.
    void DrawableSize(int& width, int& height) const;
    void PointSize(int& width, int& height) const;
    // Drawable pixels per point.
    float PixelRatio() const;
    // Browser: fits the canvas's drawing buffer to the page (see above); true when it
    // changed. Elsewhere false.
    bool FitCanvas();
    void Swap() const { SDL_GL_SwapWindow(window_); }

    // A phone-shaped (9:19.5) window that fits the desktop; needs SDL video started.
    static void DefaultWindowSize(int& width, int& height);

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool offscreen_ = false;

    SdlWindow() = default;
};

} // namespace engine
