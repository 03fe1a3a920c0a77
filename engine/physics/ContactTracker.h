#pragma once
#include <cstdint>
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace engine {

// Tells which pairs of collision objects began touching in the last step. Objects are
// named by their user index 2 (a number unique in the world). A pair begins touching
// when one of its points comes within kTouchDistance; it stays touching as long as
// Bullet keeps any point for it, so a resting contact that hovers about zero does not
// begin again and again.
class ContactTracker {
public:
    static constexpr float kTouchDistance = 0.005f;

    // Manifolds of one pair that began touching in this step.
    struct Started {
        uint32_t first = 0;  // pass first .. first + count - 1 to manifold()
        uint32_t count = 0;
    };

    // Call once after each step.
    void Update(btDispatcher& dispatcher);
    const std::vector<Started>& started() const { return started_; }
    btPersistentManifold* manifold(uint32_t i) const { return entries_[i].manifold; }
    void Clear();

private:
    struct Entry {
        uint64_t key;
        btPersistentManifold* manifold;
        uint32_t order;
        bool close;
    };
    std::vector<Entry> entries_;
    std::vector<uint64_t> touching_;  // pairs touching after the last step, sorted
    std::vector<uint64_t> next_;
    std::vector<Started> started_;
};

} // namespace engine
