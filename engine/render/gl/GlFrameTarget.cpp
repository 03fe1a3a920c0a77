/*
 * Owns two framebuffers of equal size: draws go into the first, multisampled or not, and blits
 * carry colour and depth into the plain second one. A frame runs Resize, Bind, the draws,
 * optionally CopyDepth among them, then Resolve; after that PresentTo and ReadPixels read the
 * plain buffer. Both readers check resolved_, which is cleared when the buffers are remade or
 * forgotten, so they skip storage without a finished frame.
 */
#include "engine/render/gl/GlFrameTarget.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Needs a current GL context, since it queries GL. Asking for 4 where GL offers 8 keeps 4, asking
// for 8 where it offers 4 gives 4, and 0 or less becomes 1.
GlFrameTarget::GlFrameTarget(int samples, std::shared_ptr<void> context) : context_(std::move(context)) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    samples_ = maxSamples_;
}

GlFrameTarget::~GlFrameTarget() { Release(); }

// Zeroing the names makes a second call do nothing and makes Resize rebuild, since it tests
// msFbo_.
void GlFrameTarget::Release() {
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteTextures(1, &depth_);
    msFbo_ = fbo_ = msColor_ = msDepth_ = color_ = depth_ = 0;
}

void GlFrameTarget::ForgetGpuObjects() {
    msFbo_ = fbo_ = msColor_ = msDepth_ = color_ = depth_ = 0;
    resolved_ = false;
}

void GlFrameTarget::Resize(int width, int height, float pixelRatio) {
    width = std::max(1, width);
    height = std::max(1, height);
    const int samples = pixelRatio < kDenseRatio ? maxSamples_ : 1;
    // A ratio of 2.0 already counts as dense and gets one sample. The msFbo_ test forces a rebuild
    // after ForgetGpuObjects, when the size still matches but the buffers are gone.
    if (width == width_ && height == height_ && samples == samples_ && msFbo_) return;
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    resolved_ = false;

    // One sample is plain storage: asked for as multisampled, a driver may round it up.
    auto storage = [&](GLenum format) {
        if (samples_ > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenRenderbuffers(1, &msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    storage(GL_RGBA8);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    storage(GL_DEPTH_COMPONENT24);
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);

    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    // Same format as the multisampled depth, which a blit requires.
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // Leaves the default framebuffer bound, so Bind must follow before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint GlFrameTarget::CopyDepth() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // A blit from a multisampled source needs equal rectangles, and a depth blit needs GL_NEAREST.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    Bind();
    return depth_;
}

void GlFrameTarget::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, width_, height_);
}

void GlFrameTarget::Resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resolved_ = true;
}

void GlFrameTarget::PresentTo(int width, int height) const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Before any finished frame the window just shows the black clear.
    if (!resolved_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    const bool same = width == width_ && height == height_;
    // Scaling works here because fbo_ has one sample; GL_LINEAR smooths a resized picture, while
    // GL_NEAREST copies equal sizes pixel for pixel.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlFrameTarget::ReadPixels() const {
    std::vector<uint8_t> px;
    if (!resolved_) return px;
    const size_t row = static_cast<size_t>(width_) * 4;
    px.resize(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Alignment 1 rules out row padding, so rows lie exactly width_ * 4 bytes apart, as the flip
    // below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; images start at the top.
    std::vector<uint8_t> tmp(row);
    // Five rows swap 0 with 4 and 1 with 3; the middle row stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = px.data() + static_cast<size_t>(y) * row;
        uint8_t* b = px.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

} // namespace engine
