/*
 * Folds a frame's raw pointer events into the one primary pointer the game reads, and keeps the
 * screen's size and pixel ratio. Both states are fetched through Local on each access, so the
 * getters and setters act on the world that is active at the call. BeginFrame polls the source and
 * hands the batch to Apply, which clears the one-frame flags before it folds the events in.
 */
#include "engine/input/Input.h"

#include "engine/core/WorldLocal.h"
#include "engine/input/InputSource.h"

namespace engine {

namespace {
struct InputState {
    bool down = false, held = false, up = false;
    Vector2 position{0.f};
    // -1 while no primary finger is down; Apply tests the sign, so real finger numbers must be 0
    // or more.
    int primaryFinger = -1;
    bool multiTouch = true;
    std::vector<PointerEvent> events;
};
// The active world's pointer.
InputState& Pointer() { return Local<InputState>(); }
// A 360 x 780 phone (9:19.5) at 3 pixels a point.
constexpr int kDefaultWidth = 1080, kDefaultHeight = 2340;
constexpr float kDefaultPixelRatio = 3.f;
// The active world's screen.
struct ScreenState {
    int width = kDefaultWidth, height = kDefaultHeight;
    float pixelRatio = kDefaultPixelRatio;
};
ScreenState& ScreenOf() { return Local<ScreenState>(); }
} // namespace

bool Input::GetPointerDown() { return Pointer().down; }
// A press and release in one batch leave held false but down true, so a quick tap still reads as
// held for its frame.
bool Input::GetPointer() { return Pointer().held || Pointer().down; }
bool Input::GetPointerUp() { return Pointer().up; }
Vector2 Input::pointerPosition() { return Pointer().position; }
bool Input::multiTouchEnabled() { return Pointer().multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { Pointer().multiTouch = on; }
const std::vector<PointerEvent>& Input::FrameEvents() { return Pointer().events; }

void Input::BeginFrame(InputSource& source) {
    std::vector<PointerEvent> events;
    source.Poll(events);
    Apply(events);
}

void Input::Apply(const std::vector<PointerEvent>& events) {
    InputState& g = Pointer();
    // held and position are left alone: they carry over through frames without events.
    g.down = g.up = false;
    g.events = events;
    for (const PointerEvent& e : events) {
        // The primary pointer is the first finger down; other fingers move nothing here,
        // and one already down when the primary lifts does not take over.
        if (e.type == PointerEvent::Type::Down) {
            if (g.primaryFinger >= 0) continue;
            g.primaryFinger = e.finger;
            g.down = true;
            g.held = true;
            g.position = e.position;
        } else if (e.finger == g.primaryFinger) {
            g.position = e.position;
            if (e.type == PointerEvent::Type::Up) {
                g.up = true;
                g.held = false;
                g.primaryFinger = -1;
            }
        } else if (g.primaryFinger < 0 && e.type == PointerEvent::Type::Move && e.finger == 0) {
            g.position = e.position;  // a hovering mouse
        }
    }
}

void Input::Reset() {
    // Forgets a finger that is still down, so its later Up is ignored, and turns multi-touch back
    // on.
    Pointer() = InputState{};
}

int Screen::width() { return ScreenOf().width; }
int Screen::height() { return ScreenOf().height; }
void Screen::SetSize(int width, int height) {
    // Each side is checked by itself: SetSize(0, 800) changes the height and keeps the width.
    if (width > 0) ScreenOf().width = width;
    if (height > 0) ScreenOf().height = height;
}

float Screen::pixelRatio() { return ScreenOf().pixelRatio; }
void Screen::SetPixelRatio(float ratio) {
    if (ratio > 0.f) ScreenOf().pixelRatio = ratio;
}

void Screen::Reset() {
    ScreenOf() = ScreenState{};
}

} // namespace engine
