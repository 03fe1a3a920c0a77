#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class Rigidbody;
class SceneObject;
} // namespace engine

namespace game {

class HoverObject;

// Throws an object towards the point where the beam ended: an acceleration on every
// rigid body for `pushProlong` seconds of game time, or until `pushExtra` seconds after
// a collision during the push.
class HoverPush : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;
    // Pushes while a push runs; after that it leaves the FixedUpdate list until the next
    // MakePush (an ended push never resumes: time only grows, and only a running push is
    // prolonged).
    void FixedUpdate() final;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Driven by HoverObject; a running push is neither restarted nor turned.
    void MakePush(const engine::Vector3& target);

    // Read-only shortcuts
    bool OnPush() const;
    float force() const;
    const std::vector<engine::Ref<engine::Rigidbody>>& rigbodies() const;
    float prolong() const;
    float extra() const;

    engine::Ref<HoverObject> manager;
    engine::Ref<engine::SceneObject> pelvis;  // pushes start from here when there is one
    std::optional<engine::Vector3> pushDirection;
    std::optional<float> pushTime;
};

} // namespace game
