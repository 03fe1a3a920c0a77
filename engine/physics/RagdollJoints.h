#pragma once
// Part of PhysicsWorld: the groups of jointed bodies, whose pairs never collide, and the
// projection that puts a drifting body back on its joint's anchor after a step. Internal
// to the physics layer.
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorld::RagdollJoints {
public:
    explicit RagdollJoints(PhysicsWorld& world) : w_(world) {}

    // A joint joined or left Bullet's world: the groups and the projecting joints are
    // taken again.
    void JointsChanged() {
        groupsDirty_ = true;
        projectingDirty_ = true;
    }
    // The joints or their bodies changed otherwise (a body turned kinematic, the order
    // of joints): the projecting joints are taken again.
    void ListAgain() { projectingDirty_ = true; }
    void Clear();

    // Groups
    bool groupsDirty() const { return groupsDirty_; }
    // Gives every body its joint group (see PhysicsWorld).
    void GroupJointedBodies();

    // Projection, after Bullet's step
    void ProjectJoints();
    // The bodies the joints moved in this step.
    const std::vector<Rigidbody*>& projected() const { return projected_; }

private:
    PhysicsWorld& w_;
    std::vector<Rigidbody*> grouping_;  // GroupJointedBodies' bodies, kept for their storage
    bool groupsDirty_ = false;
    // The joints that may project (in the world, with a dynamic body to move), in the
    // order of the registry's joints; taken again from them when any of that changes.
    std::vector<CharacterJoint*> projecting_;
    bool projectingDirty_ = true;
    std::vector<Rigidbody*> projected_;

    void ListProjecting();
};

} // namespace engine
