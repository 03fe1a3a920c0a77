#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Component;
class SceneObject;
class Transform;

// Which world axes a look-at tween may turn about. With one axis the object turns about
// that axis only, until its forward and the direction to the point line up as seen along
// the axis; the other angles stay as they are. With None it turns to face the point.
enum class AxisConstraint { None, X, Y, Z };

// The common tweens of scene objects and materials, over the active world's
// TweenManager (empty handles when there is none). They start as every tween does: on
// the next TweenManager::Update, reading their start value then.
//
// Targets: a transform tween's target is its SceneObject (&transform.gameObject()), so
// TweenManager::Kill(&object) finds it, sequences holding it included. Kill below also
// takes the transform or a component. A material tween's target is the Material.
//
// Lifetime: a transform tween holds its object weakly. Once the object is destroyed the
// tween writes nothing and ends, without completing, on its next step; a sequence that
// holds it ends with it. A material tween does the same when its material is released or
// the owner given for it (the renderer) is destroyed.
class TransformTweens {
public:
    // --- positions (world; local; one local axis)
    static TweenHandle DOMove(Transform& t, const Vector3& end, float duration);
    static TweenHandle DOLocalMove(Transform& t, const Vector3& end, float duration);
    static TweenHandle DOLocalMoveX(Transform& t, float end, float duration);
    static TweenHandle DOLocalMoveY(Transform& t, float end, float duration);
    static TweenHandle DOLocalMoveZ(Transform& t, float end, float duration);

    // --- rotations, always the shortest way round; Euler angles in degrees. A tween given
    // Euler angles leaves exactly those angles to be read back when it ends.
    static TweenHandle DORotate(Transform& t, const Vector3& endEuler, float duration);
    static TweenHandle DORotateQuaternion(Transform& t, const Quaternion& end, float duration);
    static TweenHandle DOLocalRotate(Transform& t, const Vector3& endEuler, float duration);
    static TweenHandle DOLocalRotateQuaternion(Transform& t, const Quaternion& end, float duration);
    // Turns the object's forward towards a world point fixed now, with the world's up as up.
    static TweenHandle DOLookAt(Transform& t, const Vector3& worldPoint, float duration,
                                AxisConstraint constraint = AxisConstraint::None);

    // --- scale (local)
    static TweenHandle DOScale(Transform& t, const Vector3& end, float duration);
    static TweenHandle DOScale(Transform& t, float end, float duration);

    // --- any float of an object's, through its getter and setter; the target is the
    // owner's scene object and the tween ends with the owner
    static TweenHandle DOFloat(Component& owner, std::function<float()> getter, std::function<void(float)> setter,
                               float end, float duration);

    // --- materials. `owner`: the component holding the material (its renderer), if the
    // material may die with it; the shared forms watch the material itself.
    static TweenHandle DOColor(Material& m, const Color& end, float duration, Component* owner = nullptr);
    static TweenHandle DOColor(Material& m, const std::string& property, const Color& end, float duration,
                               Component* owner = nullptr);
    static TweenHandle DOFloat(Material& m, const std::string& property, float end, float duration,
                               Component* owner = nullptr);
    static TweenHandle DOColor(const MaterialPtr& m, const Color& end, float duration);
    static TweenHandle DOColor(const MaterialPtr& m, const std::string& property, const Color& end,
                               float duration);
    static TweenHandle DOFloat(const MaterialPtr& m, const std::string& property, float end, float duration);

    // --- killing; each returns how many tweens it ended (see TweenManager::Kill)
    // The tweens whose target is the object or its transform.
    static int Kill(SceneObject& object, bool complete = false);
    static int Kill(Transform& t, bool complete = false);
    // The tweens whose target is the component, its transform or its scene object.
    static int Kill(Component& c, bool complete = false);
};

} // namespace engine
