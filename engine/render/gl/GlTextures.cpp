/*
 * Builds small RGBA images from a texture name and turns them into GL textures, keeping the
 * handles in a map. A lookup goes to the map first; on a miss the pixels are computed on the CPU,
 * uploaded and stored, so later calls only return the handle. Creating and deleting textures both
 * need a current GL context.
 */
#include "engine/render/gl/GlTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/BitmapFont.h"

namespace engine {

namespace {

// A white square texture whose alpha is `alpha(x, y)` with x, y in [-1, 1].
template <class F>
std::vector<uint8_t> AlphaImage(int w, int h, F alpha) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at texel centres, so the image is symmetric: for w = 64, x runs from -0.984
            // to 0.984.
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.f - 1.f;
            const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.f - 1.f;
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // The shapes may go outside 0..1, so clamp before the cast; adding 0.5 rounds, and 0.5
            // becomes 128.
            p[3] = static_cast<uint8_t>(std::clamp(alpha(fx, fy), 0.f, 1.f) * 255.f + 0.5f);
        }
    return px;
}

} // namespace

std::vector<uint8_t> GlTextures::Pixels(const std::string& name, int& w, int& h, bool& nearest) {
    nearest = false;
    if (name.empty() || name == "White") {
        w = h = 1;
        return {255, 255, 255, 255};
    }
    if (name == "Font") {
        w = BitmapFont::kAtlasWidth;
        h = BitmapFont::kAtlasHeight;
        nearest = true;
        return BitmapFont::AtlasPixels();
    }
    w = h = 64;
    // Solid up to radius 0.95, then falls to 0 at radius 1.
    if (name == "Circle")
        return AlphaImage(w, h, [](float x, float y) { return (1.f - std::sqrt(x * x + y * y)) * 20.f; });
    if (name == "SoftCircle")
        return AlphaImage(w, h, [](float x, float y) {
            // Without the cap the polynomial would rise again past radius 1 and show in the
            // corners.
            const float r = std::min(1.f, std::sqrt(x * x + y * y));
            return (1.f - r) * (1.f - r) * (1.f + 2.f * r);
        });
    if (name == "Glow")
        return AlphaImage(w, h, [](float x, float y) {
            const float r2 = x * x + y * y;
            // The last factor brings the wide halo to zero at the rim, so no square edge shows.
            return std::exp(-r2 * 12.f) + 0.45f * std::exp(-r2 * 3.f) * (1.f - std::min(1.f, r2));
        });
    if (name == "Beam") {
        w = 64;
        h = 32;
        return AlphaImage(w, h, [](float u, float v) {
            const float across = std::exp(-v * v * 9.f) * 0.75f + std::exp(-v * v * 60.f) * 0.5f;
            // Two whole periods across the width, from 1 down to 0.6, so repeats join without a
            // seam.
            const float pulse = 0.8f + 0.2f * std::cos(u * 3.14159265f * 2.f);
            return across * pulse;
        });
    }
    w = h = 0;
    return {};
}

GLuint GlTextures::Get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    int w = 0, h = 0;
    bool nearest = false;
    std::vector<uint8_t> px = Pixels(name, w, h, nearest);
    if (px.empty()) {
        Log::Warning("Renderer: unknown texture \"" + name + "\", drawn white");
        // Recurses only once, since the empty name has pixels. Storing the handle under the
        // unknown name keeps the warning from repeating.
        const GLuint white = Get("");
        textures_[name] = white;
        return white;
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Lines repeat their texture along the ribbon; everything else is clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, name == "Beam" ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[name] = tex;
    return tex;
}

// Unknown names share the white handle, so handles are gathered without repeats before deletion.
GlTextures::~GlTextures() {
    std::vector<GLuint> unique;
    for (auto& [name, tex] : textures_)
        if (std::find(unique.begin(), unique.end(), tex) == unique.end()) unique.push_back(tex);
    if (!unique.empty()) glDeleteTextures(static_cast<GLsizei>(unique.size()), unique.data());
}

} // namespace engine
