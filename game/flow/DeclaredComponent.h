#pragma once

namespace engine {
class Component;
}

namespace game {

// The flow holds islands and the player through classes it only declares, so that it
// builds without the subsystems that define them. This finds the live component behind
// such a pointer (the address of a component whose class derives from Component alone),
// or nothing.
struct DeclaredComponent {
    static engine::Component* Find(const void* object);
};

} // namespace game
