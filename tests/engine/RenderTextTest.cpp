#include <gtest/gtest.h>

#include "engine/render/BitmapFont.h"

using namespace engine;

TEST(RenderText, LinesAlignInTheirBoxAndCentreUpAndDown) {
    const Rect box(100, 200, 400, 100);
    const float size = 16.f;  // 2 px per font texel: glyphs 10 x 14, advance 12
    struct Case {
        TextAlignment align;
        float firstX;
    };
    const float width = BitmapFont::LineWidth("ABC", size);
    EXPECT_FLOAT_EQ(width, 34.f);  // three advances less the trailing gap
    for (const Case c : {Case{TextAlignment::Left, 100.f}, Case{TextAlignment::Center, 300.f - 17.f},
                         Case{TextAlignment::Right, 500.f - 34.f}}) {
        const auto g = BitmapFont::Layout("ABC", size, box, c.align);
        ASSERT_EQ(g.size(), 3u);
        EXPECT_FLOAT_EQ(g[0].quad.x, c.firstX);
        EXPECT_FLOAT_EQ(g[1].quad.x - g[0].quad.x, 12.f);
        EXPECT_FLOAT_EQ(g[0].quad.width, 10.f);
        EXPECT_FLOAT_EQ(g[0].quad.center().y, 250.f);  // one line sits on the box's middle
    }
}

TEST(RenderText, NewlinesAndWrappingStackLinesDownwards) {
    const auto two = BitmapFont::Layout("AB\nC", 8.f, Rect(0, 0, 0, 0), TextAlignment::Left);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_FLOAT_EQ(two[0].quad.y - two[2].quad.y, BitmapFont::LineHeight(8.f));
    EXPECT_FLOAT_EQ(two[2].quad.x, two[0].quad.x);

    // "HOLD TO CAST" is 71 units wide at size 8; a box of 50 breaks it after "TO".
    const auto wrapped = BitmapFont::Layout("HOLD TO CAST", 8.f, Rect(0, 0, 50, 40), TextAlignment::Left);
    ASSERT_EQ(wrapped.size(), 10u);
    EXPECT_FLOAT_EQ(wrapped[5].quad.y, wrapped[0].quad.y);                            // "O" of TO
    EXPECT_FLOAT_EQ(wrapped[6].quad.y, wrapped[0].quad.y - BitmapFont::LineHeight(8.f)); // "C" of CAST
    EXPECT_FLOAT_EQ(wrapped[6].quad.x, 0.f);
    // A word wider than the box keeps its own line rather than vanishing.
    EXPECT_EQ(BitmapFont::Layout("WIDEWORD", 8.f, Rect(0, 0, 10, 10), TextAlignment::Left).size(), 8u);
}

TEST(RenderText, GlyphsComeFromTheAtlas) {
    const std::vector<uint8_t> px = BitmapFont::AtlasPixels();
    ASSERT_EQ(px.size(), static_cast<size_t>(BitmapFont::kAtlasWidth * BitmapFont::kAtlasHeight * 4));
    auto alphaAt = [&](float u, float v) {
        const int x = static_cast<int>(u * BitmapFont::kAtlasWidth), y = static_cast<int>(v * BitmapFont::kAtlasHeight);
        return px[static_cast<size_t>((y * BitmapFont::kAtlasWidth + x) * 4 + 3)];
    };
    const float texel = 1.f / BitmapFont::kAtlasWidth, row = 1.f / BitmapFont::kAtlasHeight;
    // '!' is a bar in the middle column with a gap above its dot (second row from the bottom).
    const Rect bang = BitmapFont::GlyphUv('!');
    EXPECT_EQ(alphaAt(bang.x + 2.5f * texel, bang.y + 0.5f * row), 255);
    EXPECT_EQ(alphaAt(bang.x + 2.5f * texel, bang.y + 1.5f * row), 0);
    EXPECT_EQ(alphaAt(bang.x + 2.5f * texel, bang.yMax() - 0.5f * row), 255);
    EXPECT_EQ(alphaAt(bang.x + 0.5f * texel, bang.y + 3.5f * row), 0);
    // Characters outside printable ASCII show as '?'.
    EXPECT_EQ(BitmapFont::GlyphUv('\x07'), BitmapFont::GlyphUv('?'));
    EXPECT_NE(BitmapFont::GlyphUv('A'), BitmapFont::GlyphUv('B'));
}
