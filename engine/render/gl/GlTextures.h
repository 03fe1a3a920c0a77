#pragma once
#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Textures by name, drawn in code on first use (the game's art needs no image files):
//   "" or "White"  plain white
//   "Font"         the built-in pixel font
//   "Circle"       a white disc with a smooth rim
//   "SoftCircle"   a round puff fading to its edge (particles)
//   "Glow"         a bright point with a wide halo (beam ends, sparks)
//   "Beam"         a glowing band across v with pulses along u (line renderers)
// Any other name is reported once and reads as white.
class GlTextures {
public:
    GlTextures() = default;
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    GLuint Get(const std::string& name);
    // The GL context was lost: drop every texture undeleted; each is drawn again on
    // its next use.
    void Forget() { textures_.clear(); }

    // Pixels of a named texture, RGBA rows bottom first; empty for an unknown name.
    static std::vector<uint8_t> Pixels(const std::string& name, int& width, int& height, bool& nearest);

private:
    std::unordered_map<std::string, GLuint> textures_;
};

} // namespace engine
