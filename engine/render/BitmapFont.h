#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UIText.h"

namespace engine {

// The built-in pixel font: 5 x 7 glyphs for printable ASCII, kept in a small atlas
// texture. Sizes are line heights: a glyph is 7/8 of the size tall, the advance 6/8
// of it, and lines are 10/8 of it apart. Other characters show as '?'.
class BitmapFont {
public:
    struct Glyph {
        Rect quad;  // in the layout's units, y up
        Rect uv;    // in the atlas
    };

    // Atlas
    static constexpr int kAtlasWidth = 128;  // 16 cells of 8 texels
    static constexpr int kAtlasHeight = 48;  // 6 rows of cells
    // White texels with the glyphs in alpha, rows bottom first (as GL reads them).
    static std::vector<uint8_t> AtlasPixels();
    static Rect GlyphUv(char c);

    // Layout
    // Lays `text` out in `box`: lines split at '\n' and, when the box has a width,
    // wrapped at spaces to fit it; aligned across by `alignment` and centred up and
    // down. Spaces produce no glyph.
    static std::vector<Glyph> Layout(const std::string& text, float size, const Rect& box,
                                     TextAlignment alignment);
    static float LineWidth(const std::string& line, float size);
    static float LineHeight(float size) { return size * 10.f / 8.f; }

private:
    static std::vector<std::string> Lines(const std::string& text, float size, float maxWidth);
};

} // namespace engine
