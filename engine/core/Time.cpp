/*
 * Keeps a scaled and a real clock for each world. Each static call works on the clock of the world
 * active on the calling thread, or on the thread's own when no world is. BeginFrame advances both
 * clocks, and between BeginFixedStep and EndFixedStep deltaTime answers with the fixed step
 * instead of the frame's.
 */
#include "engine/core/Time.h"

#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
struct TimeState {
    float delta = 0.f;
    float unscaledDelta = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float scale = 1.f;
    float fixedStep = 0.02f;
    int targetFps = -1;
    long frames = 0;
    bool inFixed = false;
};
// The active world's clock.
TimeState& Clock() { return Local<TimeState>(); }
} // namespace

float Time::deltaTime() {
    const TimeState& g = Clock();
    return g.inFixed ? g.fixedStep : g.delta;
}
float Time::unscaledDeltaTime() { return Clock().unscaledDelta; }
float Time::time() { return static_cast<float>(Clock().time); }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::timeScale() { return Clock().scale; }
void Time::SetTimeScale(float scale) { Clock().scale = scale < 0.f ? 0.f : scale; }
float Time::fixedDeltaTime() { return Clock().fixedStep; }
void Time::SetFixedDeltaTime(float step) { if (step > 0.f) Clock().fixedStep = step; }
int Time::targetFrameRate() { return Clock().targetFps; }
void Time::SetTargetFrameRate(int fps) { Clock().targetFps = fps; }
long Time::frameCount() { return Clock().frames; }
bool Time::inFixedStep() { return Clock().inFixed; }

void Time::BeginFrame(float unscaledDt) {
    TimeState& g = Clock();
    g.unscaledDelta = unscaledDt;
    // The scale is applied here once, so a SetTimeScale later in the frame shows only from the
    // next BeginFrame. A 0.02 s frame at scale 0.5 gives a delta of 0.01.
    g.delta = unscaledDt * g.scale;
    g.unscaledTime += unscaledDt;
    g.time += g.delta;
    ++g.frames;
}

void Time::BeginFixedStep() { Clock().inFixed = true; }
void Time::EndFixedStep() { Clock().inFixed = false; }
void Time::Reset() { Clock() = TimeState{}; }

} // namespace engine
