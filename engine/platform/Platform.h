#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlatformOptions.h"

namespace engine {

class World;
class SdlWindow;
class SdlInputSource;
class SdlAudioBackend;
class SdlHapticBackend;
class GlFrameTarget;
class GlRenderer;
struct PointerEvent;

// The machine under the game: the window (or offscreen surface) with its GL
// renderer, pointer input, the audio device and controller rumble. Made before the
// world and destroyed after it; everything runs on the main thread.
//
//   auto platform = Platform::Create(options, &error);   // null: error says why
//   World world(worldOptions);
//   platform->Attach(world, &error);
//   return platform->Run([&] { world.RunFrame(dt); dt = platform->EndFrame(); return true; },
//                        [&] { platform->SaveScreenshot("shot.png"); return 0; });
class Platform {
public:
    // Opens what `options` ask for. Only the video can fail (no display, no GL 3.3);
    // audio and haptics quietly stay with the null backends when there is no device.
    static std::unique_ptr<Platform> Create(const PlatformOptions& options, std::string* error = nullptr);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Hooks the platform into `world`: the window's input source (windowed only), the
    // audio and haptic backends, and the GL renderer. False (and `error`) when the
    // renderer's shaders do not load; the rest is attached all the same.
    bool Attach(World& world, std::string* error = nullptr);

    // The frame loop
    // Calls `frame` once per frame until it returns false or a quit is requested, then
    // `finish`, whose result is returned. On the desktop this is a plain loop. In the
    // browser the page's animation frames drive `frame` and Run does not return: the
    // caller's locals live on, and `finish` runs when the loop ends. There no frame
    // runs while the page is paused (hidden, then shown until the next touch) or its
    // GL context is lost; a restored context gets every GL resource made again.
    int Run(std::function<bool()> frame, std::function<int()> finish);
    // Escape or the window's close button.
    bool QuitRequested() const;
    // Shows the frame, then waits for the target frame rate (when one is set). Returns
    // the real seconds since the previous EndFrame, for the next frame; headless and
    // offscreen runs keep their fixed frame time and get 0.
    float EndFrame();

    // Input that someone else is to press (ShadowInputSource's advice): a line per event
    // on standard output; in the browser, handed to the page's Module.onPointerAdvice.
    static void PublishAdvice(const std::vector<PointerEvent>& events);

    // Pictures
    // Writes the last drawn frame as a PNG; false (and `error`) without one.
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr) const;
    // RGBA rows of the last drawn frame, top row first; false without one.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;
    bool HasVideo() const { return window_ != nullptr; }
    // The renderer added to the attached world, or null.
    GlRenderer* renderer() const;
    // After the GL context was lost and came back empty (the browser's frames call it):
    // every GL object of the frame target and the renderer is made anew.
    void RestoreGraphics();

private:
    PlatformOptions options_;
    std::shared_ptr<SdlWindow> window_;
    std::shared_ptr<GlFrameTarget> target_;
    std::unique_ptr<SdlAudioBackend> audio_;
    std::unique_ptr<SdlHapticBackend> haptics_;
    // The window's one reader: the world reads it (through a recorder, perhaps), and
    // EndFrame pumps it so the window answers even when the world reads other input.
    std::shared_ptr<SdlInputSource> input_;
    World* world_ = nullptr;
    std::chrono::steady_clock::time_point lastFrame_;
    std::chrono::steady_clock::time_point nextDeadline_;
    bool quit_ = false;
    bool shownFirstFrame_ = false;
    std::function<bool()> frame_;
    std::function<int()> finish_;

    Platform() = default;
    static void BrowserFrame(void* self);
    bool Attached() const;
    void PumpQuitEvents();
    // The window's drawable size and pixel ratio, to the Screen.
    void ReportScreen();
};

} // namespace engine
