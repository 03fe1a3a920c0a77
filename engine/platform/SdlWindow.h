#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace engine {

// An SDL window with a current OpenGL 3.3 core context: a real, resizable window, or
// a window of SDL's offscreen driver (EGL, no display needed) for screenshots and
// benchmarks. Holds SDL's video subsystem while it lives.
class SdlWindow {
public:
    // Width and height are the size asked for, 0 for a phone-shaped default (540 x
    // 1170 offscreen). On failure returns nothing and sets `error`.
    static std::shared_ptr<SdlWindow> Open(bool offscreen, int width, int height, const std::string& title,
                                           std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    bool offscreen() const { return offscreen_; }
    void DrawableSize(int& width, int& height) const;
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
