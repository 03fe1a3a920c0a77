#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <set>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class SdlWindow;

// The window's pointer input: the mouse is finger 0 and each touch gets the lowest
// free finger number from 1 on. Positions are drawable pixels with the origin at the
// bottom left. With multi-touch off, a pointer that goes down while another is down
// is dropped, with everything it does until it lifts. Escape and closing the window
// ask to quit. Mouse events that SDL makes up from touches (and the reverse) are
// ignored, so one finger never counts twice.
class SdlInputSource : public InputSource {
public:
    // `window` may be null (tests): sizes then come from SetWindowSize only.
    explicit SdlInputSource(const SdlWindow* window);

    // Pumps SDL's queue and hands over every pointer event since the last Poll; also
    // keeps the screen's size and pixel ratio up to date with the window.
    void Poll(std::vector<PointerEvent>& out) override;
    // Reads SDL's queue between frames, so the window keeps answering and its quit
    // requests count at once. Pointer events wait for the next Poll; those that no
    // Poll took since the previous Pump (the world reads other input) are dropped.
    void Pump();
    bool QuitRequested() const override { return quit_; }

    // Translation (Poll feeds these; tests call them directly)
    void Handle(const SDL_Event& event);
    void TakeEvents(std::vector<PointerEvent>& out);
    // The window's size in SDL's window units and in drawable pixels.
    void SetWindowSize(int pointsW, int pointsH, int pixelsW, int pixelsH);

private:
    const SdlWindow* window_;
    std::vector<PointerEvent> queued_;
    std::map<SDL_FingerID, int> touches_;  // live touches and their finger numbers
    std::set<int> down_;                   // fingers passed on as down
    std::set<int> dropped_;                // fingers ignored until they lift
    bool quit_ = false;
    bool taken_ = true;                    // a Poll took the queue since the last Pump
    int pointsW_ = 1, pointsH_ = 1, pixelsW_ = 1, pixelsH_ = 1;

    void Pointer(PointerEvent::Type type, int finger, Vector2 position);
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromTouch(float x, float y) const;
    int TouchFinger(SDL_FingerID id, bool pressing);
    void RefreshSize();
    void Drain();
};

} // namespace engine
