#include "engine/data/NearestName.h"

#include <gtest/gtest.h>

namespace nearest_name_test {

// A slip of the hand finds the name meant; a different word finds nothing.
TEST(NearestNameTest, SlipsFindTheNameMeantAndOtherWordsNothing) {
    const std::vector<std::string> names = {"waveNumber", "failMask", "position", "rotation", "IslandManager",
                                            "IslandsGroups", "tag", "layer"};
    const struct {
        const char* typed;
        const char* meant;  // null: no suggestion
    } cases[] = {
        {"waveNumbr", "waveNumber"},   {"wavenumber", "waveNumber"}, {"positon", "position"},
        {"postiion", "position"},      {"IslandManger", "IslandManager"}, {"tga", "tag"},
        {"speed", nullptr},            {"lay", nullptr},             {"scale", nullptr},
        {"position", nullptr},  // the name itself is no suggestion
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto near = engine::NearestName(c.typed, names);
        if (c.meant) {
            ASSERT_TRUE(near);
            EXPECT_EQ(*near, c.meant);
        } else {
            EXPECT_FALSE(near) << *near;
        }
    }
    EXPECT_EQ(engine::DidYouMean("positon", names), "; did you mean \"position\"?");
    EXPECT_EQ(engine::DidYouMean("speed", names), "");
}

} // namespace nearest_name_test
