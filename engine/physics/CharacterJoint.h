#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class btConeTwistConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A ragdoll joint between the body on this object and `connectedBody` (or a fixed
// point in the world when there is none): the bodies keep the anchor together, twist
// about `axis` within [lowTwistLimit, highTwistLimit] and swing within swing1Limit
// (about `swingAxis`) and swing2Limit (about the axis normal to both). Angles are in
// degrees; the anchor and axes are in this object's local space, and the connected
// body's side of the anchor is where the anchor lies when the joint is first built.
//
// With projection on, a body that the solver lets drift more than
// `projectionDistance` from the anchor is put back on it after each step.
class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    // Settings
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    bool enableProjection() const { return enableProjection_; }
    void SetEnableProjection(bool on) { enableProjection_ = on; }
    float projectionDistance() const { return projectionDistance_; }
    void SetProjectionDistance(float d) { projectionDistance_ = d; }
    // Anchor, axes and limits; the joint is rebuilt at the next physics update.
    void SetAnchor(const Vector3& anchor);
    void SetAxes(const Vector3& axis, const Vector3& swingAxis);
    void SetLimits(float lowTwist, float highTwist, float swing1, float swing2);
    const Vector3& anchor() const { return anchor_; }
    const Vector3& axis() const { return axis_; }
    const Vector3& swingAxis() const { return swingAxis_; }

    // Lifecycle
    void Awake() override;
    void OnDestroy() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    template <class V>
    void Fields(V& v) {
        v("connectedBody", connectedBody_);
        v("anchor", anchor_);
        v("axis", axis_);
        v("swingAxis", swingAxis_);
        v("lowTwistLimit", lowTwistLimit_);
        v("highTwistLimit", highTwistLimit_);
        v("swing1Limit", swing1Limit_);
        v("swing2Limit", swing2Limit_);
        v("enableProjection", enableProjection_);
        v("projectionDistance", projectionDistance_);
    }

private:
    friend class PhysicsWorld;

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0.f};
    Vector3 axis_{1.f, 0.f, 0.f};
    Vector3 swingAxis_{0.f, 1.f, 0.f};
    float lowTwistLimit_ = -20.f;
    float highTwistLimit_ = 70.f;
    float swing1Limit_ = 40.f;
    float swing2Limit_ = 40.f;
    bool enableProjection_ = false;
    float projectionDistance_ = 0.1f;

    // Simulation state, kept by PhysicsWorld
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint_;
    Rigidbody* bodyA_ = nullptr;  // the bodies the constraint was built on
    Rigidbody* bodyB_ = nullptr;
    // The joint frame in each body object's unscaled frame, fixed at the first build.
    Vector3 frameOriginA_{0.f}, frameOriginB_{0.f};
    Quaternion frameRotationA_{1.f, 0.f, 0.f, 0.f}, frameRotationB_{1.f, 0.f, 0.f, 0.f};
    bool framesSet_ = false;
    bool dirty_ = false;
    bool inWorld_ = false;  // joined in the engine's world: groups, projection
    // Handed to Bullet too. A joint between kinematic bodies (or a kinematic body and the
    // world) can do nothing, yet Bullet would sort and scan it on every step.
    bool inBullet_ = false;

    void Changed();
};

} // namespace engine
