/*
 * Keeps the frame clocks in one set of globals that the static methods read and change. BeginFrame
 * moves both clocks on, and between BeginFixedStep and EndFixedStep deltaTime gives the fixed step
 * instead of the frame's.
 */
#include "engine/core/Time.h"

namespace engine {

namespace {
struct TimeState {
    float delta = 0.f;
    float unscaledDelta = 0.f;
    // Summed in double, since a float sum would lose small steps as the clock grows; readers get
    // it rounded to float.
    double time = 0.0;
    double unscaledTime = 0.0;
    float scale = 1.f;
    float fixedStep = 0.02f;
    int targetFps = -1;
    long frames = 0;
    bool inFixed = false;
};
TimeState g;
} // namespace

float Time::deltaTime() { return g.inFixed ? g.fixedStep : g.delta; }
float Time::unscaledDeltaTime() { return g.unscaledDelta; }
float Time::time() { return static_cast<float>(g.time); }
float Time::unscaledTime() { return static_cast<float>(g.unscaledTime); }
float Time::timeScale() { return g.scale; }
void Time::SetTimeScale(float scale) { g.scale = scale < 0.f ? 0.f : scale; }
float Time::fixedDeltaTime() { return g.fixedStep; }
void Time::SetFixedDeltaTime(float step) { if (step > 0.f) g.fixedStep = step; }
int Time::targetFrameRate() { return g.targetFps; }
void Time::SetTargetFrameRate(int fps) { g.targetFps = fps; }
long Time::frameCount() { return g.frames; }
bool Time::inFixedStep() { return g.inFixed; }

void Time::BeginFrame(float unscaledDt) {
    g.unscaledDelta = unscaledDt;
    // At a scale of 0.5, a frame of 0.02 adds 0.01 to time and 0.02 to unscaledTime.
    g.delta = unscaledDt * g.scale;
    g.unscaledTime += unscaledDt;
    g.time += g.delta;
    ++g.frames;
}

void Time::BeginFixedStep() { g.inFixed = true; }
void Time::EndFixedStep() { g.inFixed = false; }
void Time::Reset() { g = TimeState{}; }

} // namespace engine
