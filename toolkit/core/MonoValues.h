/*
 * Gives a component short accessors to its object's transform: whole vectors, single axes, axis
 * pairs, or an axis chosen at run time. Reads start from the whole-vector getters. Single-axis and
 * position-pair writes read the current vector, change a copy through With or WithPair, and pass
 * it to the whole-vector setter. The transform stays the only store, so a change made elsewhere
 * shows in the next read. Position, angles and rotation have world and local forms, while scale
 * can be written only as local.
 */
#pragma once
#include "engine/core/Component.h"
#include "toolkit/core/Enums.h"
#include "toolkit/core/Orientation.h"
#include "toolkit/core/Transformation.h"

namespace toolkit {

// Base of nearly every component: uniform accessors for its object's transform, whole,
// per axis and per pair of axes. Nothing is cached; a per-axis write reads the whole
// vector once and writes it back once.
class MonoValues : public engine::Component {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;
    using Quaternion = engine::Quaternion;

    // Whole vectors
    Vector3 Position() const { return transform().position(); }
    void SetPosition(const Vector3& v) { transform().SetPosition(v); }
    Vector3 LocalPosition() const { return transform().localPosition(); }
    void SetLocalPosition(const Vector3& v) { transform().SetLocalPosition(v); }
    Vector3 Angles() const { return transform().eulerAngles(); }
    void SetAngles(const Vector3& v) { transform().SetEulerAngles(v); }
    Vector3 LocalAngles() const { return transform().localEulerAngles(); }
    void SetLocalAngles(const Vector3& v) { transform().SetLocalEulerAngles(v); }
    Quaternion Rotation() const { return transform().rotation(); }
    void SetRotation(const Quaternion& q) { transform().SetRotation(q); }
    Quaternion LocalRotation() const { return transform().localRotation(); }
    void SetLocalRotation(const Quaternion& q) { transform().SetLocalRotation(q); }
    Vector3 Scale() const { return transform().localScale(); }
    // Writes the local scale although the name has no Local in it, unlike SetPosition and
    // SetAngles, which write world values.
    void SetScale(const Vector3& v) { transform().SetLocalScale(v); }
    // Read only: there is no matching setter, so scale changes go through SetScale.
    Vector3 LossyScale() const { return transform().lossyScale(); }

    // Single axes
    float PositionX() const { return Position().x; }
    float PositionY() const { return Position().y; }
    float PositionZ() const { return Position().z; }
    // Setting x, y and z one after another costs three reads and three writes of the transform;
    // SetPosition does it in one write.
    void SetPositionX(float v) { SetPosition(With(Position(), 0, v)); }
    void SetPositionY(float v) { SetPosition(With(Position(), 1, v)); }
    void SetPositionZ(float v) { SetPosition(With(Position(), 2, v)); }
    float LocalPositionX() const { return LocalPosition().x; }
    float LocalPositionY() const { return LocalPosition().y; }
    float LocalPositionZ() const { return LocalPosition().z; }
    void SetLocalPositionX(float v) { SetLocalPosition(With(LocalPosition(), 0, v)); }
    void SetLocalPositionY(float v) { SetLocalPosition(With(LocalPosition(), 1, v)); }
    void SetLocalPositionZ(float v) { SetLocalPosition(With(LocalPosition(), 2, v)); }
    float ScaleX() const { return Scale().x; }
    float ScaleY() const { return Scale().y; }
    float ScaleZ() const { return Scale().z; }
    void SetScaleX(float v) { SetScale(With(Scale(), 0, v)); }
    void SetScaleY(float v) { SetScale(With(Scale(), 1, v)); }
    void SetScaleZ(float v) { SetScale(With(Scale(), 2, v)); }
    float AngleX() const { return Angles().x; }
    float AngleY() const { return Angles().y; }
    float AngleZ() const { return Angles().z; }
    // One rotation has several Euler forms, so the two angles written back unchanged are whichever
    // ones the transform reported, not necessarily those last set.
    void SetAngleX(float v) { SetAngles(With(Angles(), 0, v)); }
    void SetAngleY(float v) { SetAngles(With(Angles(), 1, v)); }
    void SetAngleZ(float v) { SetAngles(With(Angles(), 2, v)); }
    float LocalAngleX() const { return LocalAngles().x; }
    float LocalAngleY() const { return LocalAngles().y; }
    float LocalAngleZ() const { return LocalAngles().z; }
    void SetLocalAngleX(float v) { SetLocalAngles(With(LocalAngles(), 0, v)); }
    void SetLocalAngleY(float v) { SetLocalAngles(With(LocalAngles(), 1, v)); }
    void SetLocalAngleZ(float v) { SetLocalAngles(With(LocalAngles(), 2, v)); }
    float LossyScaleX() const { return LossyScale().x; }
    float LossyScaleY() const { return LossyScale().y; }
    float LossyScaleZ() const { return LossyScale().z; }

    // Pairs of axes: the first letter is the 2D x, the second the 2D y.
    Vector2 PositionXY() const { return Pair(Position(), 0, 1); }
    // Letter order decides component order: at (1, 2, 3), PositionXZ gives (1, 3) and PositionZX
    // gives (3, 1).
    Vector2 PositionXZ() const { return Pair(Position(), 0, 2); }
    Vector2 PositionZX() const { return Pair(Position(), 2, 0); }
    Vector2 PositionZY() const { return Pair(Position(), 2, 1); }
    Vector2 PositionYZ() const { return Pair(Position(), 1, 2); }
    void SetPositionXY(const Vector2& v) { SetPosition(WithPair(Position(), 0, 1, v)); }
    void SetPositionXZ(const Vector2& v) { SetPosition(WithPair(Position(), 0, 2, v)); }
    // Unpacks in the same order as the getter. With v = (5, 7), z becomes 5, x becomes 7 and y is
    // kept.
    void SetPositionZX(const Vector2& v) { SetPosition(WithPair(Position(), 2, 0, v)); }
    void SetPositionZY(const Vector2& v) { SetPosition(WithPair(Position(), 2, 1, v)); }
    void SetPositionYZ(const Vector2& v) { SetPosition(WithPair(Position(), 1, 2, v)); }
    Vector2 LocalPositionXY() const { return Pair(LocalPosition(), 0, 1); }
    Vector2 LocalPositionXZ() const { return Pair(LocalPosition(), 0, 2); }
    Vector2 LocalPositionYZ() const { return Pair(LocalPosition(), 1, 2); }
    Vector2 LocalPositionZY() const { return Pair(LocalPosition(), 2, 1); }
    void SetLocalPositionXY(const Vector2& v) { SetLocalPosition(WithPair(LocalPosition(), 0, 1, v)); }
    void SetLocalPositionXZ(const Vector2& v) { SetLocalPosition(WithPair(LocalPosition(), 0, 2, v)); }
    void SetLocalPositionYZ(const Vector2& v) { SetLocalPosition(WithPair(LocalPosition(), 1, 2, v)); }
    void SetLocalPositionZY(const Vector2& v) { SetLocalPosition(WithPair(LocalPosition(), 2, 1, v)); }

    // Uniform scales on the local scale
    float ScaleXY() const { return Scale().x; }
    // Reads only the first axis in the name, so it describes both axes only while they are equal:
    // a scale of (2, 3, 4) gives 2 here and 3 from ScaleYZ.
    float ScaleXZ() const { return Scale().x; }
    float ScaleYZ() const { return Scale().y; }
    float ScaleXYZ() const { return Scale().x; }
    // The unnamed axis is read back so that it survives: (1, 2, 3) with v = 5 becomes (5, 5, 3).
    void SetScaleXY(float v) { SetScale(Vector3(v, v, Scale().z)); }
    void SetScaleXZ(float v) { SetScale(Vector3(v, Scale().y, v)); }
    void SetScaleYZ(float v) { SetScale(Vector3(Scale().x, v, v)); }
    void SetScaleXYZ(float v) { SetScale(Vector3(v)); }

    // By axis: 0 for a value outside X, Y, Z on reads; no write for one on writes.
    float GetPosition(Axis axis) const { return Pick(Position(), axis); }
    // A result of 0 can be a real coordinate or an invalid axis; a caller who must tell them apart
    // checks the axis first.
    float GetLocalPosition(Axis axis) const { return Pick(LocalPosition(), axis); }
    float GetLossyScale(Axis axis) const { return Pick(LossyScale(), axis); }
    float GetScale(Axis axis) const { return Pick(Scale(), axis); }
    float GetAngles(Axis axis) const { return Pick(Angles(), axis); }
    float GetLocalAngles(Axis axis) const { return Pick(LocalAngles(), axis); }
    // Shares its name with the whole-vector setter. A derived class that declares its own
    // SetPosition hides both overloads unless it adds a using declaration.
    void SetPosition(float value, Axis axis);
    void SetLocalPosition(float value, Axis axis);
    void SetScale(float value, Axis axis);
    void SetAngles(float value, Axis axis);
    void SetLocalAngles(float value, Axis axis);

    // Composite values
    toolkit::Orientation Orientation() const { return {Position(), Angles()}; }
    // The type needs its namespace here, because the member function Orientation hides the type's
    // name inside this class.
    void SetOrientation(const toolkit::Orientation& o);
    toolkit::Orientation LocalOrientation() const { return {LocalPosition(), LocalAngles()}; }
    void SetLocalOrientation(const toolkit::Orientation& o);
    // Mixes spaces: position and angles are world values, but the scale is local.
    // SetTransformation expects the same mix.
    toolkit::Transformation Transformation() const { return {Orientation(), Scale()}; }
    void SetTransformation(const toolkit::Transformation& t);
    // Angles folded into (-180, 180]; z is always 0.
    Vector3 GetArcedAngles() const;
    Vector3 GetLocalArcedAngles() const;
    // Only the angles are folded; the position is passed through. As z is lost, this is not a full
    // record of the placement.
    toolkit::Orientation GetArcedOrientation() const { return {Position(), GetArcedAngles()}; }
    toolkit::Orientation GetLocalArcedOrientation() const { return {LocalPosition(), GetLocalArcedAngles()}; }

    // Resets
    void ResetWorldTransform();
    // Goes to the world origin; ResetLocalPosition goes to the origin of the parent's space
    // instead.
    void ResetWorldPosition() { SetPosition(Vector3(0.f)); }
    void ResetWorldRotation() { SetAngles(Vector3(0.f)); }
    void ResetLocalTransform();
    void ResetLocalPosition() { SetLocalPosition(Vector3(0.f)); }
    void ResetLocalRotation() { SetLocalAngles(Vector3(0.f)); }
    // The neutral scale is 1, since 0 would collapse the object to a point.
    void ResetLocalScale() { SetScale(Vector3(1.f)); }

private:
    // v is a copy, so nothing reaches the transform until the result is given to a setter. The
    // index is not checked here: it must be 0, 1 or 2.
    static Vector3 With(Vector3 v, int i, float value) {
        v[i] = value;
        return v;
    }
    static Vector2 Pair(const Vector3& v, int a, int b) { return {v[a], v[b]}; }
    // The component that neither index names keeps its value. a and b must differ, or the second
    // write would replace the first.
    static Vector3 WithPair(Vector3 v, int a, int b, const Vector2& p) {
        v[a] = p.x;
        v[b] = p.y;
        return v;
    }
    // An enum can hold a value other than its named ones through a cast, so the by-axis calls test
    // it before indexing.
    static bool Valid(Axis axis) { return axis == Axis::X || axis == Axis::Y || axis == Axis::Z; }
    static float Pick(const Vector3& v, Axis axis) { return Valid(axis) ? v[static_cast<int>(axis)] : 0.f; }
};

} // namespace toolkit
