#pragma once
#include "engine/core/WorldSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"

namespace engine {

class ObjectWorld;

// The renderer of headless runs and tests: builds every frame's draw list exactly as
// the GL renderer does, draws nothing, and keeps the last list to be read.
class NullRenderer : public WorldSystem {
public:
    explicit NullRenderer(ObjectWorld& world);

    void Render() override;

    const DrawList& LastFrame() const { return list_; }
    int FramesRendered() const { return frames_; }

private:
    ObjectWorld& world_;
    FrameBuilder builder_;
    DrawList list_;
    int frames_ = 0;
};

} // namespace engine
