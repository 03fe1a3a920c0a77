#pragma once
#include "engine/core/Transform.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace toolkit {

// What ObjectRotate and RotateJammed share: the object turned (itself unless `axis` names
// another), the axis and space of the turn, its speed in degrees per second (a positive
// speed decreases the angle) and the random start angle. The two differ only in where
// each frame's angle comes from.
class AxisRotation : public MonoValues {
public:
    // Lifecycle
    void Start() override;   // `axis` defaults to this one, then AssignAngles()
    void Update() override;  // Rotate() while isRotating

    // Rotation
    virtual void Rotate() = 0;        // one frame's step
    virtual void AssignAngles() = 0;  // the start angle (random, if asked for)
    float GetAngle() const;           // read from the transform; 0 for a value outside X, Y, Z
    Vector3 GetRotationAngles() const;
    void SetRotationAngles(const Vector3& angles);

    // For the editor
    virtual bool hideAxis() const { return false; }
    bool InWorld() const { return space == engine::Space::World; }
    bool InLocal() const { return !InWorld(); }

    engine::Ref<MonoValues> axis;  // the object turned; this one when empty
    bool isRotating;
    Axis type = Axis::X;
    engine::Space space = engine::Space::World;  // any value but World counts as local
    float speed = 0.f;
    bool randomize = false;
    bool fullRandom = true;
    RangeF randomRange;

protected:
    explicit AxisRotation(bool rotating) : isRotating(rotating) {}

    // The data fields of both; in data `type` is "axisType": a component's "type" key
    // names its class.
    template <class V>
    void RotationFields(V& v) {
        v("axis", axis);
        v("isRotating", isRotating);
        v("axisType", type);
        v("space", space);
        v("speed", speed);
        v("randomize", randomize);
        v("fullRandom", fullRandom);
        v("randomRange", randomRange);
    }

    static bool IsAxis(Axis a) { return a == Axis::X || a == Axis::Y || a == Axis::Z; }
    // `angles` with the chosen component replaced by `angle` (unchanged for a value
    // outside X, Y, Z).
    Vector3 WithAngle(Vector3 angles, float angle) const;
    // A random start angle: anywhere in [0, 360] with fullRandom, else `from` moved by a
    // draw in randomRange in the direction of the speed.
    float RandomAngle(float from) const;

private:
    MonoValues& Target() const;
};

} // namespace toolkit
