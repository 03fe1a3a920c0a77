/*
 * Turns SDL events into a queue of pointer events and a quit flag that stays set once raised. Poll
 * and Pump both empty SDL's queue through Drain into Handle, which converts positions, gives
 * touches their numbers and passes the result to Pointer. Pointer decides, from the fingers it
 * holds as down or dropped, whether an event is queued. TakeEvents then moves the queue to the
 * caller and notes that someone is reading.
 */
#include "engine/platform/SdlInputSource.h"

#include "engine/input/Input.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

SdlInputSource::SdlInputSource(const SdlWindow* window) : window_(window) { RefreshSize(); }

void SdlInputSource::SetWindowSize(int pointsW, int pointsH, int pixelsW, int pixelsH) {
    // At least 1 each, so FromWindow never divides by zero, whatever size the window reports.
    pointsW_ = std::max(1, pointsW);
    pointsH_ = std::max(1, pointsH);
    pixelsW_ = std::max(1, pixelsW);
    pixelsH_ = std::max(1, pixelsH);
}

void SdlInputSource::RefreshSize() {
    if (!window_) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    window_->PointSize(w, h);
    window_->DrawableSize(pw, ph);
    SetWindowSize(w, h, pw, ph);
    Screen::SetSize(pixelsW_, pixelsH_);
    Screen::SetPixelRatio(window_->PixelRatio());
}

void SdlInputSource::Poll(std::vector<PointerEvent>& out) {
    RefreshSize();
    Drain();
    TakeEvents(out);
}

void SdlInputSource::Pump() {
    // With a Poll between two Pumps, taken_ is true and events still queued are kept for the next
    // Poll. Without one, what the previous Pump left is cleared, so the queue cannot grow while
    // nobody reads it.
    if (!taken_) queued_.clear();
    taken_ = false;
    Drain();
}

void SdlInputSource::Drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlInputSource::TakeEvents(std::vector<PointerEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
    taken_ = true;
}

Vector2 SdlInputSource::FromWindow(int x, int y) const {
    const float sx = static_cast<float>(pixelsW_) / static_cast<float>(pointsW_);
    const float sy = static_cast<float>(pixelsH_) / static_cast<float>(pointsH_);
    // SDL counts y down from the top, hence the flip before scaling. With 400 x 800 points on 800
    // x 1600 pixels, a click at (100, 200) becomes (200, 1200).
    return {static_cast<float>(x) * sx, static_cast<float>(pointsH_ - y) * sy};
}

Vector2 SdlInputSource::FromTouch(float x, float y) const {
    return {x * static_cast<float>(pixelsW_), (1.f - y) * static_cast<float>(pixelsH_)};
}

int SdlInputSource::TouchFinger(SDL_FingerID id, bool pressing) {
    if (auto it = touches_.find(id); it != touches_.end()) return it->second;
    if (!pressing) return -1;
    // Tries 1, 2, 3 and so on against all live touches: with 1 and 3 in use, the second pass finds
    // 2 free.
    int finger = 1;
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [other, number] : touches_)
            if (number == finger) taken = true;
        if (taken) ++finger;
    }
    touches_[id] = finger;
    return finger;
}

void SdlInputSource::Pointer(PointerEvent::Type type, int finger, Vector2 position) {
    if (type == PointerEvent::Type::Down) {
        if (!Input::multiTouchEnabled() && !down_.empty()) {
            dropped_.insert(finger);
            return;
        }
        down_.insert(finger);
    } else if (dropped_.count(finger)) {
        if (type == PointerEvent::Type::Up) dropped_.erase(finger);
        return;
    } else if (type == PointerEvent::Type::Up) {
        // A Move has no such check: the mouse moving with no button held is queued too.
        if (!down_.erase(finger)) return;  // never went down here (pressed before the window had focus)
    }
    queued_.push_back({type, finger, position});
}

void SdlInputSource::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                FromWindow(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Pointer(PointerEvent::Type::Move, 0, FromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const int finger = TouchFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        // A motion or lift of a touch whose press was not seen here has no number, and is skipped.
        if (finger < 0) break;
        const PointerEvent::Type type = e.type == SDL_FINGERDOWN   ? PointerEvent::Type::Down
                                        : e.type == SDL_FINGERUP   ? PointerEvent::Type::Up
                                                                   : PointerEvent::Type::Move;
        Pointer(type, finger, FromTouch(e.tfinger.x, e.tfinger.y));
        // Released only after Pointer has cleared the finger from down_ or dropped_, so the next
        // touch to get this number starts afresh.
        if (type == PointerEvent::Type::Up) touches_.erase(e.tfinger.fingerId);
        break;
    }
    default:
        break;
    }
}

} // namespace engine
