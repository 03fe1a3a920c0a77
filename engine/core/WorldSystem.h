#pragma once

namespace engine {

class World;

// A facility the world steps along with the frame (physics, rendering, audio).
// Hooks run on the main thread at the named points of the frame order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // After every component's FixedUpdate in one physics step; `dt` is the fixed step.
    virtual void FixedStep(float dt) {}
    // After deferred destroys and scene loads, before rendering.
    virtual void EndFrame() {}
    virtual void Render() {}
    // Before the world destroys its objects at shutdown.
    virtual void Shutdown() {}
};

} // namespace engine
