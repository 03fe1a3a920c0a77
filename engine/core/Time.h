#pragma once

namespace engine {

// Frame timing. The world advances it once per frame; everything reads it here.
class Time {
public:
    static float deltaTime();          // scaled frame time (in a physics step: the fixed step)
    static float unscaledDeltaTime();  // real frame time
    static float time();               // scaled clock since the world started
    static float unscaledTime();       // real clock since the world started
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static long frameCount();
    static bool inFixedStep();

    // Driven by the world only.
    static void BeginFrame(float unscaledDt);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

} // namespace engine
