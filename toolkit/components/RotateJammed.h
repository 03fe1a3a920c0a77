#pragma once
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace toolkit {

// Like ObjectRotate, but keeps the angle itself instead of reading it back from the
// transform, so the turn passes 90 degrees on X and the other two angles never drift.
class RotateJammed : public MonoValues {
public:
    // Lifecycle
    void Start() override;
    void Update() override;

    // Rotation
    void Rotate();  // one frame's step, whether or not isRotating
    void AssignAngles();
    float GetAngle() const;       // read from the transform
    void SetAngle(float angle);   // the start angles with the chosen one replaced
    Vector3 GetRotationAngles() const;
    void SetRotationAngles(const Vector3& angles);

    // For the editor
    virtual bool hideAxis() const { return false; }
    bool InWorld() const { return space == engine::Space::World; }
    bool InLocal() const { return !InWorld(); }

    engine::Ref<MonoValues> axis;  // the object turned; this one when empty
    bool isRotating = false;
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
    static void Operations(engine::OperationTable<RotateJammed>& ops);

private:
    MonoValues& Target() const;

    Vector3 initAngles{0.f};
    float lastAngle = 0.f;
};

} // namespace toolkit
