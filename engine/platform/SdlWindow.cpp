#include "engine/platform/SdlWindow.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {

std::shared_ptr<SdlWindow> SdlWindow::Open(bool offscreen, int width, int height, const std::string& title,
                                           std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // The offscreen driver must win over any SDL_VIDEODRIVER in the environment; a
    // real window takes whatever the environment asks for.
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
    // Without a display SDL may settle on a driver that shows nothing; a window that
    // nobody can see or close is worse than a clear refusal.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (error) *error = "no display to open a window on (SDL fell back to its \"" + driver + "\" video driver)";
        return nullptr;
    }

    if (width <= 0 || height <= 0) {
        if (offscreen) {
            width = 540;
            height = 1170;
        } else {
            DefaultWindowSize(width, height);
        }
    }
    std::shared_ptr<SdlWindow> w(new SdlWindow());
    w->offscreen_ = offscreen;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0; the page's canvas is the window, sized by the page.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn into the renderer's own buffers
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen) flags |= SDL_WINDOW_RESIZABLE;
#ifndef __EMSCRIPTEN__
    // The browser's canvas gets its pixels from FitCanvas instead.
    if (!offscreen) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) return fail("cannot open a window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("cannot make an OpenGL context (3.3 core; WebGL 2 in the browser)");
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                            std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
#endif
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    w->FitCanvas();
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {
#ifdef __EMSCRIPTEN__
constexpr const char* kCanvas = "#canvas";
#endif
} // namespace

void SdlWindow::DrawableSize(int& width, int& height) const {
#ifdef __EMSCRIPTEN__
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
#else
    SDL_GL_GetDrawableSize(window_, &width, &height);
#endif
}

void SdlWindow::PointSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

float SdlWindow::PixelRatio() const {
    int pw = 0, ph = 0;
    DrawableSize(pw, ph);
    if (offscreen_) return std::max(1, ph) / kOffscreenPointsHigh;
#ifdef __EMSCRIPTEN__
    // Against the canvas's CSS size itself: SDL's idea of it is whole pixels.
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    return cssH > 0.0 ? static_cast<float>(ph / cssH) : 1.f;
#else
    int w = 0, h = 0;
    PointSize(w, h);
    return h > 0 && ph > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.f;
#endif
}

bool SdlWindow::FitCanvas() {
#ifdef __EMSCRIPTEN__
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW < 1.0 || cssH < 1.0) return false;  // not laid out (hidden)
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), std::sqrt(kMaxCanvasPixels / (cssW * cssH)));
    const int w = std::max(1, static_cast<int>(std::floor(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::floor(cssH * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    if (cw == w && ch == h) return false;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    return true;
#else
    return false;
#endif
}

void SdlWindow::DefaultWindowSize(int& width, int& height) {
    height = 900;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) height = std::min(height, usable.h * 9 / 10);
    width = height * 6 / 13;  // 9 : 19.5
}

} // namespace engine
