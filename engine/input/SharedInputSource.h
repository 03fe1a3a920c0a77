#pragma once
#include <memory>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// Lets the world read a source that someone else keeps too. The platform keeps the
// window's source so that it can pump the window's queue between frames; the world's
// reader (or a recorder wrapped around it) then sees the same queue, not a second one
// that competes for the window's events.
class SharedInputSource : public InputSource {
public:
    explicit SharedInputSource(std::shared_ptr<InputSource> inner) : inner_(std::move(inner)) {}
    void Poll(std::vector<PointerEvent>& out) override {
        if (inner_) inner_->Poll(out);
    }
    bool QuitRequested() const override { return inner_ && inner_->QuitRequested(); }

private:
    std::shared_ptr<InputSource> inner_;
};

} // namespace engine
