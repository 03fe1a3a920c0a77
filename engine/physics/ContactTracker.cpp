/*
 * Finds the pairs that began touching by comparing this step's contacts with the sorted keys of
 * the last. Update collects the manifolds that have points, sorts them so that each pair forms one
 * run, and walks the runs alongside the old keys. The started ranges index into the entries, so
 * they and the manifold pointers must be used before the next step, Update or Clear.
 */
#include "engine/physics/ContactTracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

namespace engine {

namespace {
uint64_t PairKey(int a, int b) {
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
    // The smaller index goes in the high half, so (7, 3) and (3, 7) give the same key.
    return (static_cast<uint64_t>(lo) << 32) | hi;
}
} // namespace

void ContactTracker::Update(btDispatcher& dispatcher) {
    entries_.clear();
    started_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold with no points while two objects are merely near each other;
        // that is no contact.
        if (points == 0) continue;
        bool close = false;
        for (int p = 0; p < points && !close; ++p) close = m->getContactPoint(p).getDistance() < kTouchDistance;
        entries_.push_back({PairKey(m->getBody0()->getUserIndex2(), m->getBody1()->getUserIndex2()), m,
                            static_cast<uint32_t>(i), close});
    }
    // Manifold order breaks ties, so the first manifold of a pair is always the same one.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    next_.clear();
    // Both lists ascend by key, so this index only moves forward and one pass is enough.
    size_t prev = 0;
    for (size_t i = 0; i < entries_.size();) {
        const uint64_t key = entries_[i].key;
        size_t end = i;
        bool close = false;
        for (; end < entries_.size() && entries_[end].key == key; ++end) close = close || entries_[end].close;
        while (prev < touching_.size() && touching_[prev] < key) ++prev;
        const bool wasTouching = prev < touching_.size() && touching_[prev] == key;
        // Only a new pair must come close. Distances of 0.02, 0.004 and 0.02 over three steps give
        // not touching, started, still touching.
        if (wasTouching || close) {
            // Runs are visited in key order, so next_ comes out sorted, as the next Update
            // requires.
            next_.push_back(key);
            if (!wasTouching) started_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(end - i)});
        }
        i = end;
    }
    touching_.swap(next_);
}

void ContactTracker::Clear() {
    entries_.clear();
    touching_.clear();
    next_.clear();
    started_.clear();
}

} // namespace engine
