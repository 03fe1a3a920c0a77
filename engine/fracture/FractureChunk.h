#pragma once
#include "engine/core/Component.h"

namespace engine {

class FracturedObject;
class Rigidbody;

// One piece of a pre-fractured object: a scene object with a rigid body (kinematic
// while attached) and a collider. Struck hard enough, it asks its fractured object to
// break it away.
class FractureChunk : public Component {
public:
    // Set in data or by the game: a support chunk anchors the structure.
    bool isSupport = false;

    bool IsDetached() const { return detached_; }
    FracturedObject* source() const { return source_.get(); }
    Rigidbody* body() const;
    int index() const { return index_; }

    void OnCollisionEnter(const Collision& collision) override;

    template <class V>
    void Fields(V& v) {
        v("isSupport", isSupport);
    }

private:
    friend class FracturedObject;
    Ref<FracturedObject> source_;
    int index_ = -1;
    bool detached_ = false;
};

} // namespace engine
