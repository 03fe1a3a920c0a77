#include "engine/input/Input.h"

#include "engine/input/InputSource.h"

namespace engine {

namespace {
struct InputState {
    bool down = false, held = false, up = false;
    Vector2 position{0.f};
    int primaryFinger = -1;
    bool multiTouch = true;
    std::vector<PointerEvent> events;
};
InputState g;
// A 360 x 780 phone (9:19.5) at 3 pixels a point.
constexpr int kDefaultWidth = 1080, kDefaultHeight = 2340;
constexpr float kDefaultPixelRatio = 3.f;
int g_width = kDefaultWidth, g_height = kDefaultHeight;
float g_pixelRatio = kDefaultPixelRatio;
} // namespace

bool Input::GetPointerDown() { return g.down; }
bool Input::GetPointer() { return g.held || g.down; }
bool Input::GetPointerUp() { return g.up; }
Vector2 Input::pointerPosition() { return g.position; }
bool Input::multiTouchEnabled() { return g.multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { g.multiTouch = on; }
const std::vector<PointerEvent>& Input::FrameEvents() { return g.events; }

void Input::BeginFrame(InputSource& source) {
    std::vector<PointerEvent> events;
    source.Poll(events);
    Apply(events);
}

void Input::Apply(const std::vector<PointerEvent>& events) {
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
    const bool multi = true;
    g = InputState{};
    g.multiTouch = multi;
}

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
    if (width > 0) g_width = width;
    if (height > 0) g_height = height;
}

float Screen::pixelRatio() { return g_pixelRatio; }
void Screen::SetPixelRatio(float ratio) {
    if (ratio > 0.f) g_pixelRatio = ratio;
}

void Screen::Reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    g_pixelRatio = kDefaultPixelRatio;
}

} // namespace engine
