#pragma once
#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Where frames are drawn: a multisampled colour and depth buffer, resolved into a
// plain one that the window shows and screenshots read. It outlives the world that
// draws into it, so the last frame can still be read after the world has shut down.
//
// Multisampling pays where pixels are big enough for jagged edges to show: below
// kDenseRatio pixels a point. A denser screen is smooth from its pixels alone, and
// multisampling it would multiply the cost of the very frames that cost most.
class GlFrameTarget {
public:
    static constexpr float kDenseRatio = 2.f;

    // `context` is kept alive as long as this target: the GL objects die with it.
    // `samples` is the multisampling of screens that are not dense.
    GlFrameTarget(int samples, std::shared_ptr<void> context);
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Drawing (the renderer)
    // For a frame of `width` x `height` pixels at `pixelRatio` pixels a point; keeps
    // the buffers when nothing changed.
    void Resize(int width, int height, float pixelRatio);
    void Bind();                         // draw into the multisampled buffer
    void Resolve();                      // the frame is complete
    // Copies the depth drawn so far into a texture that later draws of the frame can
    // read (soft glows), and binds the multisampled buffer again.
    GLuint CopyDepth();

    // Reading (the platform)
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    bool HasFrame() const { return resolved_; }
    // Shows the last frame in the bound window, scaled to `width` x `height`.
    void PresentTo(int width, int height) const;
    // RGBA rows of the last frame, top row first.
    std::vector<uint8_t> ReadPixels() const;

    // The GL context was lost: its objects are gone, so only their names are dropped;
    // the next Resize makes the buffers anew.
    void ForgetGpuObjects();

private:
    std::shared_ptr<void> context_;
    int maxSamples_ = 1;  // asked for, within what GL offers
    int samples_ = 1;     // of the buffers as made
    int width_ = 0, height_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    bool resolved_ = false;

    void Release();
};

} // namespace engine
