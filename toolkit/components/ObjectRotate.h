#pragma once
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace toolkit {

// Turns an object (itself unless `axis` names another) about one axis at `speed`
// degrees per second; a positive speed decreases the angle. The angle is read back from
// the transform every frame.
class ObjectRotate : public MonoValues {
public:
    // Lifecycle
    void Start() override;
    void Update() override;

    // Rotation
    void Rotate();  // one frame's step
    virtual void StopRotation() { isRotating = false; }
    void AssignAngles();  // the random start angle, if asked for
    float GetAngle() const;
    void SetAngle(float angle);
    Vector3 GetRotationAngles() const;
    void SetRotationAngles(const Vector3& angles);

    // For the editor
    virtual bool hideAxis() const { return false; }
    bool InWorld() const { return space == engine::Space::World; }
    bool InLocal() const { return !InWorld(); }

    engine::Ref<MonoValues> axis;  // the object turned; this one when empty
    bool isRotating = true;
    Axis type = Axis::X;
    engine::Space space = engine::Space::World;  // any value but World counts as local
    float speed = 0.f;
    bool randomize = false;
    bool fullRandom = true;
    RangeF randomRange;

    // In data `type` is "axisType": a component's "type" key names its class.
    template <class V>
    void Fields(V& v) {
        v("axis", axis);
        v("isRotating", isRotating);
        v("axisType", type);
        v("space", space);
        v("speed", speed);
        v("randomize", randomize);
        v("fullRandom", fullRandom);
        v("randomRange", randomRange);
    }
    static void Operations(engine::OperationTable<ObjectRotate>& ops);

private:
    MonoValues& Target() const;
};

} // namespace toolkit
