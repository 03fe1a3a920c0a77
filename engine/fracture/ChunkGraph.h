#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Which chunks of a fractured object hold on to which, and which are anchored. The
// structure check finds the attached chunks that no longer reach a support chunk
// through attached neighbours; it is linear in chunks plus connections.
class ChunkGraph {
public:
    void Resize(int count);
    int size() const { return static_cast<int>(nodes_.size()); }

    void Connect(int a, int b);
    const std::vector<int>& Neighbours(int i) const { return nodes_[static_cast<size_t>(i)].links; }
    void SetSupport(int i, bool support) { nodes_[static_cast<size_t>(i)].support = support; }
    bool IsSupport(int i) const { return nodes_[static_cast<size_t>(i)].support; }
    bool IsDetached(int i) const { return nodes_[static_cast<size_t>(i)].detached; }
    int AttachedCount() const { return attached_; }

    // Marks the chunk detached and removes its connections; false if it already was.
    bool Detach(int i);
    // Attached chunks with no path to an attached support chunk.
    std::vector<int> FindUnsupported() const;

private:
    struct Node {
        std::vector<int> links;
        bool support = false;
        bool detached = false;
    };
    std::vector<Node> nodes_;
    int attached_ = 0;
    mutable std::vector<uint8_t> seen_;
    mutable std::vector<int> queue_;
};

} // namespace engine
