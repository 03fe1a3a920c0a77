/*
 * Keeps the connections between chunks as neighbour lists that mirror each other: if a lists b, b
 * lists a. Detach cuts a chunk out of both sides, and FindUnsupported then floods outward from the
 * attached supports to see which chunks are still held. Resize comes first, since it discards all
 * links and flags and sets the index range.
 */
#include "engine/fracture/ChunkGraph.h"

#include <algorithm>

namespace engine {

void ChunkGraph::Resize(int count) {
    nodes_.assign(static_cast<size_t>(count < 0 ? 0 : count), Node{});
    attached_ = size();
}

void ChunkGraph::Connect(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= size() || b >= size()) return;
    auto& la = nodes_[static_cast<size_t>(a)].links;
    if (std::find(la.begin(), la.end(), b) != la.end()) return;
    la.push_back(b);
    nodes_[static_cast<size_t>(b)].links.push_back(a);
}

bool ChunkGraph::Detach(int i) {
    if (i < 0 || i >= size()) return false;
    Node& n = nodes_[static_cast<size_t>(i)];
    if (n.detached) return false;
    n.detached = true;
    --attached_;
    // Safe to walk n.links here because Connect refuses self-links, so the erase always works on
    // another chunk's list.
    for (int other : n.links) std::erase(nodes_[static_cast<size_t>(other)].links, i);
    n.links.clear();
    return true;
}

// With 0-1-2 in a row and only 0 a support, detaching 1 empties its links; the flood from 0
// reaches nothing, so the result is {2}. The result is a separate vector, so a caller may detach
// chunks while walking it.
std::vector<int> ChunkGraph::FindUnsupported() const {
    const size_t n = nodes_.size();
    seen_.assign(n, 0);
    queue_.clear();
    for (size_t i = 0; i < n; ++i)
        if (nodes_[i].support && !nodes_[i].detached) {
            seen_[i] = 1;
            queue_.push_back(static_cast<int>(i));
        }
    // Goes by index because push_back may reallocate queue_ during the loop.
    for (size_t head = 0; head < queue_.size(); ++head)
        for (int next : nodes_[static_cast<size_t>(queue_[head])].links)
            if (!seen_[static_cast<size_t>(next)]) {
                seen_[static_cast<size_t>(next)] = 1;
                queue_.push_back(next);
            }
    std::vector<int> loose;
    for (size_t i = 0; i < n; ++i)
        if (!nodes_[i].detached && !seen_[i]) loose.push_back(static_cast<int>(i));
    return loose;
}

} // namespace engine
