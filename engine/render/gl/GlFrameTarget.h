#pragma once
#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Where frames are drawn: a multisampled colour and depth buffer, resolved into a
// plain one that the window shows and screenshots read. It outlives the world that
// draws into it, so the last frame can still be read after the world has shut down.
class GlFrameTarget {
public:
    // `context` is kept alive as long as this target: the GL objects die with it.
    GlFrameTarget(int samples, std::shared_ptr<void> context);
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Drawing (the renderer)
    void Resize(int width, int height);  // keeps the buffers when the size is unchanged
    void Bind();                         // draw into the multisampled buffer
    void Resolve();                      // the frame is complete
    // Copies the depth drawn so far into a texture that later draws of the frame can
    // read (soft glows), and binds the multisampled buffer again.
    GLuint CopyDepth();

    // Reading (the platform)
    int width() const { return width_; }
    int height() const { return height_; }
    bool HasFrame() const { return resolved_; }
    // Shows the last frame in the bound window, scaled to `width` x `height`.
    void PresentTo(int width, int height) const;
    // RGBA rows of the last frame, top row first.
    std::vector<uint8_t> ReadPixels() const;

private:
    std::shared_ptr<void> context_;
    int samples_ = 1;
    int width_ = 0, height_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    bool resolved_ = false;

    void Release();
};

} // namespace engine
