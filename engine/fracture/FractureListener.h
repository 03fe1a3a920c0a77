#pragma once

namespace engine {

class SceneObject;

// Implemented by a component on a fractured object's own scene object to hear of
// every chunk that breaks away, whatever the cause, once per chunk, after the chunk
// has been made dynamic and flagged detached.
class FractureListener {
public:
    virtual ~FractureListener() = default;
    virtual void ChunkDetached(SceneObject& chunk) = 0;
};

} // namespace engine
