#include "engine/platform/Platform.h"

#include <cstdio>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/world/World.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/input/Input.h"
#include "engine/input/SharedInputSource.h"
#include "engine/input/PointerEvent.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/platform/SdlHapticBackend.h"
#include "engine/platform/SdlInputSource.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gl/GlFrameTarget.h"
#include "engine/render/gl/GlRenderer.h"

#ifdef __EMSCRIPTEN__
// Hands one advised pointer event to the page, when it listens.
EM_JS(void, BrowserAdvice, (int type, int finger, float x, float y), {
    if (Module['onPointerAdvice']) Module['onPointerAdvice'](type, finger, x, y);
});
// The page's side of the browser backend (web/browser.lib.js).
extern "C" {
void skybeam_browser_install();
int skybeam_browser_state();
void skybeam_browser_first_frame();
void skybeam_browser_ended(int code);
}
#endif

namespace engine {

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string* error) {
    std::unique_ptr<Platform> p(new Platform());
    p->options_ = options;
    if (options.video != PlatformOptions::Video::None) {
        const bool offscreen = options.video == PlatformOptions::Video::Offscreen;
        p->window_ = SdlWindow::Open(offscreen, options.width, options.height, options.title, error);
        if (!p->window_) return nullptr;
        p->target_ = std::make_shared<GlFrameTarget>(options.samples, p->window_);
        p->ReportScreen();
        if (!offscreen) p->input_ = std::make_shared<SdlInputSource>(p->window_.get());
    }
    if (options.audio) {
        std::string why;
        p->audio_ = SdlAudioBackend::Open(&why);
        if (!p->audio_) Log::Info("Audio: " + why + "; sounds stay silent");
    }
    if (options.haptics) p->haptics_ = SdlHapticBackend::Open();
    p->lastFrame_ = p->nextDeadline_ = std::chrono::steady_clock::now();
    return p;
}

Platform::~Platform() {
    // Cleared only if still ours: another owner may have installed its backend since, and that one
    // must stay.
    if (audio_ && AudioBackend::Current() == audio_.get()) AudioBackend::SetCurrent(nullptr);
    if (haptics_ && HapticBackend::Current() == haptics_.get()) HapticBackend::SetCurrent(nullptr);
}

bool Platform::Attach(World& world, std::string* error) {
    world_ = &world;
    ActiveWorld active(world);  // the devices and the screen are this world's
    if (audio_) AudioBackend::SetCurrent(audio_.get());
    if (haptics_) HapticBackend::SetCurrent(haptics_.get());
    if (!window_) return true;
    if (input_) world.SetInputSource(std::make_unique<SharedInputSource>(input_));
    ReportScreen();
    std::string why;
    auto renderer = GlRenderer::Create(world, target_, &why);
    if (!renderer) {
        Log::Error("Renderer: " + why);
        if (error) *error = why;
        return false;
    }
    world.AddSystem(std::move(renderer));
    return true;
}

// The stored pointer is only compared here; callers follow it only once it proves to be the
// current world.
bool Platform::Attached() const { return world_ && World::Current() == world_; }

GlRenderer* Platform::renderer() const { return Attached() ? world_->GetSystem<GlRenderer>() : nullptr; }

bool Platform::QuitRequested() const {
    if (quit_) return true;
    if (!Attached() || !world_->inputSource()) return false;
    return world_->inputSource()->QuitRequested();
}

void Platform::PumpQuitEvents() {
    // The pointer events read here stay queued for the world's next poll: there is
    // one reader of the window, whatever wraps it.
    if (!input_) return;
    input_->Pump();
    // Latched, so a quit seen in one pump still holds after later ones.
    quit_ = quit_ || input_->QuitRequested();
}

int Platform::Run(std::function<bool()> frame, std::function<int()> finish) {
#ifdef __EMSCRIPTEN__
    frame_ = std::move(frame);
    finish_ = std::move(finish);
    skybeam_browser_install();
    // 0 frames per second: the browser's animation frames set the pace.
    emscripten_set_main_loop_arg(&Platform::BrowserFrame, this, 0, 1);
    return 0;  // not reached: the loop above unwinds the caller without destroying its locals
#else
    while (!QuitRequested() && frame()) {}
    return finish();
#endif
}

void Platform::BrowserFrame(void* self) {
#ifdef __EMSCRIPTEN__
    constexpr int kPaused = 1, kGraphicsLost = 2, kGraphicsRestored = 4;
    auto* p = static_cast<Platform*>(self);
    const int state = skybeam_browser_state();
    if ((state & kGraphicsRestored) && !(state & kGraphicsLost)) p->RestoreGraphics();
    if (state & (kPaused | kGraphicsLost)) {
        // No frame: the game's clock stands still, and the next frame's time does not
        // count the pause.
        p->lastFrame_ = std::chrono::steady_clock::now();
        return;
    }
    if (p->window_ && p->window_->FitCanvas()) p->ReportScreen();
    // A browser page has no quitting (Escape and the back key are the browser's own):
    // the loop ends when the game's run does.
    if (p->frame_()) {
        if (!p->shownFirstFrame_) skybeam_browser_first_frame();
        p->shownFirstFrame_ = true;
        return;
    }
    emscripten_cancel_main_loop();
    skybeam_browser_ended(p->finish_());
#else
    (void)self;
#endif
}

void Platform::ReportScreen() {
    if (!window_) return;
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    Screen::SetSize(w, h);
    Screen::SetPixelRatio(window_->PixelRatio());
}

void Platform::RestoreGraphics() {
    // The lost context took every GL object with it: forget the old names (deleting
    // them would only raise errors) and make everything anew in the restored context.
    if (target_) target_->ForgetGpuObjects();
    if (GlRenderer* r = renderer()) {
        std::string why;
        if (!r->RestoreGpuObjects(&why)) Log::Error("Renderer: " + why);
    }
}

float Platform::EndFrame() {
    if (!window_ || window_->offscreen()) return 0.f;
    int w = 0, h = 0;
    // Asked again each frame, so a resized window is filled at its new size.
    window_->DrawableSize(w, h);
    target_->PresentTo(w, h);
    window_->Swap();
    PumpQuitEvents();

    using Clock = std::chrono::steady_clock;
#ifndef __EMSCRIPTEN__  // the browser paces frames itself and must never be blocked
    if (const int fps = Time::targetFrameRate(); fps > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // Counted from the last deadline rather than from now, so a late wake-up is made good: at
        // 50 fps the period is 20 ms, and waking 3 ms late leaves 17 ms for the next frame. A
        // deadline 15 ms past is kept and the sleep returns at once; one 30 ms past is reset.
        nextDeadline_ += period;
        const auto now = Clock::now();
        if (nextDeadline_ < now - period) nextDeadline_ = now;  // fell behind: do not race to catch up
        std::this_thread::sleep_until(nextDeadline_);
    }
#endif
    // Read after the sleep, so the returned time covers the wait as well as the work.
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    return dt;
}

void Platform::PublishAdvice(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) {
        const int type = static_cast<int>(e.type);
#ifdef __EMSCRIPTEN__
        BrowserAdvice(type, e.finger, e.position.x, e.position.y);
#else
        // Indexed by the event type's number, so 0, 1 and 2 must stay down, move and up.
        static const char* const kNames[] = {"down", "move", "up"};
        std::printf("advice: %s %d %.1f %.1f\n", kNames[type], e.finger, e.position.x, e.position.y);
#endif
    }
    std::fflush(stdout);  // whoever presses it reads it now
}

bool Platform::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
    // The target is null without video. On false the caller's buffer and sizes are left untouched.
    if (!target_ || !target_->HasFrame()) return false;
    rgba = target_->ReadPixels();
    width = target_->width();
    height = target_->height();
    return true;
}

bool Platform::SaveScreenshot(const std::filesystem::path& file, std::string* error) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadFrame(rgba, w, h)) {
        if (error) *error = file.string() + ": no frame has been drawn";
        return false;
    }
    return PngFile::WriteRgb(file, w, h, rgba, error);
}

} // namespace engine
