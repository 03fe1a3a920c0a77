#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "toolkit/ext/MaterialExt.h"

using engine::Color;

TEST(MaterialExt, SetColorAlphaChangesOnlyTheNamedColoursAlpha) {
    // The main colour by its own name, a named colour, and a name the material lacks
    // (nothing is added); a null material is left alone.
    engine::Material m;
    m.color = {0.1f, 0.2f, 0.3f, 0.4f};
    m.colors["_OtlColor"] = {0.5f, 0.6f, 0.7f, 0.8f};
    struct Case {
        const char* name;
        Color main, outline;
    };
    const Case cases[] = {
        {"_Color", {0.1f, 0.2f, 0.3f, 0.25f}, {0.5f, 0.6f, 0.7f, 0.8f}},
        {"_OtlColor", {0.1f, 0.2f, 0.3f, 0.25f}, {0.5f, 0.6f, 0.7f, 0.25f}},
        {"_Missing", {0.1f, 0.2f, 0.3f, 0.25f}, {0.5f, 0.6f, 0.7f, 0.25f}},
    };
    for (const Case& c : cases) {
        toolkit::MaterialExt::SetColorAlpha(&m, c.name, 0.25f);
        EXPECT_EQ(m.color, c.main) << c.name;
        EXPECT_EQ(m.colors.at("_OtlColor"), c.outline) << c.name;
        EXPECT_EQ(m.colors.size(), 1u) << c.name;
    }
    toolkit::MaterialExt::SetColorAlpha(nullptr, "_Color", 0.f);
}
