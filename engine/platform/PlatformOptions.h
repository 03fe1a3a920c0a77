#pragma once
#include <string>

namespace engine {

// What the game asks of the machine it runs on.
struct PlatformOptions {
    enum class Video {
        None,       // nothing of SDL video starts; nothing is drawn
        Offscreen,  // SDL's offscreen driver: real GL frames without a display
        Window,     // a resizable window
    };
    Video video = Video::Window;
    bool audio = true;     // an audio device; silence when there is none
    bool haptics = true;   // controller rumble; nothing when there is none
    int width = 0;         // 0: phone-shaped (9:19.5); for Offscreen, 540 x 1170
    int height = 0;
    int samples = 4;       // multisampling of the frame
    std::string title = "Skybeam";
};

} // namespace engine
