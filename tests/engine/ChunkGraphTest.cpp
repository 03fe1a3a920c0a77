/*
 * Builds small graphs of connected chunks and checks which attached ones can no longer reach an
 * attached support. Tower supplies a fresh five-chunk graph for the tests that detach chunks, so
 * none sees another's changes. Unsupported chunks are only reported: they still count as attached
 * until Detach is called on them.
 */
#include <gtest/gtest.h>

#include "engine/fracture/ChunkGraph.h"

using engine::ChunkGraph;

namespace chunk_graph_test {

// A tower of four chunks on one support: 0 (support) - 1 - 2 - 3, plus 4 hanging off 2.
ChunkGraph Tower() {
    ChunkGraph g;
    g.Resize(5);
    g.SetSupport(0, true);
    g.Connect(0, 1);
    g.Connect(1, 2);
    g.Connect(2, 3);
    g.Connect(2, 4);
    return g;
}

TEST(ChunkGraphTest, DetachingAMiddleChunkLeavesEverythingAboveUnsupported) {
    ChunkGraph g = Tower();
    EXPECT_TRUE(g.FindUnsupported().empty());
    EXPECT_TRUE(g.Detach(1));
    EXPECT_FALSE(g.Detach(1));  // once only
    EXPECT_EQ(g.FindUnsupported(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(g.AttachedCount(), 4);
    EXPECT_TRUE(g.Neighbours(0).empty());
}

TEST(ChunkGraphTest, ASecondPathToASupportKeepsChunksUp) {
    ChunkGraph g = Tower();
    g.SetSupport(3, true);
    g.Detach(1);
    EXPECT_TRUE(g.FindUnsupported().empty());  // 2 and 4 hang on support 3
    g.Detach(3);
    EXPECT_EQ(g.FindUnsupported(), (std::vector<int>{2, 4}));
}

TEST(ChunkGraphTest, ADetachedSupportAnchorsNothing) {
    ChunkGraph g = Tower();
    g.Detach(0);
    EXPECT_EQ(g.FindUnsupported(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ChunkGraphTest, DuplicateAndSelfConnectionsAreIgnored) {
    ChunkGraph g;
    g.Resize(2);
    g.Connect(0, 1);
    g.Connect(1, 0);
    g.Connect(1, 1);
    // Index 7 lies outside the two chunks made by Resize, so this call must leave chunk 0 with its
    // single neighbour.
    g.Connect(0, 7);
    EXPECT_EQ(g.Neighbours(0).size(), 1u);
    EXPECT_EQ(g.Neighbours(1).size(), 1u);
}

} // namespace chunk_graph_test
