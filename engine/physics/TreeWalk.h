#pragma once
// A walk of one of Bullet's broadphase trees, shared by the fast bodies' sweep and the
// scene queries. Internal to the physics layer.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

class btDiscreteDynamicsWorld;

namespace engine::physics_internal {

// A physics world's working room for LeavesTouching, kept from one walk to the next
// (DynamicsWorld.cpp). One walk at a time: nothing a walk calls may start another.
std::vector<const btDbvtNode*>& WalkStack(btDiscreteDynamicsWorld& world);

// The leaves of `tree` whose boxes touch `box`, handed to `leaf` in the order Bullet's
// collideTV visits them (the second child before the first) until `leaf` returns true;
// true then. The order matters to a sweep whose times of impact are capped by the best
// so far.
template <class Leaf>
bool LeavesTouching(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& stack, Leaf&& leaf) {
    if (!tree.m_root) return false;
    // Pushed and popped by hand: the walk runs for every fast body every step.
    if (stack.size() < 64) stack.resize(64);
    const btDbvtNode** at = stack.data();
    size_t top = 0, room = stack.size();
    at[top++] = tree.m_root;
    while (top > 0) {
        const btDbvtNode* n = at[--top];
        if (!Intersect(n->volume, box)) continue;
        if (n->isinternal()) {
            if (top + 2 > room) {
                stack.resize(room * 2);
                at = stack.data();
                room = stack.size();
            }
            at[top++] = n->childs[0];
            at[top++] = n->childs[1];
        } else if (leaf(n)) {
            return true;
        }
    }
    return false;
}

} // namespace engine::physics_internal
