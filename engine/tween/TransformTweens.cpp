/*
 * Animates transforms, component floats and material values by giving the current TweenManager a
 * getter and a setter built around a reference that does not own the subject. Before reading or
 * writing, both closures resolve that reference and report the result to a shared TweenLink, which
 * kills the tween, or the sequence around it, once the subject is gone. Most public methods only
 * choose the read and write lambdas; ObjectTween and MaterialTween add the check, the link and the
 * target. The link gets its handle after TweenManager::To returns, which is early enough because
 * To only registers the tween and the closures first run in a later step.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// What one tween's getter and setter share: the tween itself, so that they can end it
// once what they write is gone.
struct TweenLink {
    // The tween owns its closures and they own this link, so an owning pointer back to the tween
    // would form a cycle that is never freed. TweenHandle holds it weakly.
    TweenHandle self;

    // False when `alive` is; the outermost tween holding this one is then killed. It is
    // first retargeted to this link, a key no other tween carries, so the kill reaches
    // through any sequence and never hits a new object that reuses a dead one's address.
    bool Check(bool alive) {
        if (alive) return true;
        self.SetTarget(this);
        // This can run in the middle of TweenManager::Update. Kill only marks the tween finished
        // and leaves the manager's list as it is, and TweenCore::Goto looks for that mark after
        // Startup and after Render.
        if (TweenManager* m = TweenManager::Current()) m->Kill(this);
        return false;
    }
};

// `read` supplies the start value when the tween starts and `write` applies each later one. Both
// get the transform from the object at the moment of the call, so no captured Transform reference
// can outlive it. With the object gone the getter must still return something; it gives `end`,
// which goes unwritten because the setter makes the same check.
template <class T, class Read, class Write>
TweenHandle ObjectTween(Transform& t, Read read, Write write, const T& end, float duration) {
    TweenManager* m = TweenManager::Current();
    if (!m) return {};
    auto link = std::make_shared<TweenLink>();
    const Ref<SceneObject> object(&t.gameObject());
    TweenHandle h = m->To(
        std::function<T()>([object, link, read, end] {
            SceneObject* o = object.get();
            return link->Check(o != nullptr) ? read(o->transform()) : end;
        }),
        std::function<void(T)>([object, link, write](T v) {
            SceneObject* o = object.get();
            if (link->Check(o != nullptr)) write(o->transform(), v);
        }),
        end, duration);
    // A caller that sets another target on the returned handle replaces this key, and killing by
    // object then no longer finds the tween.
    h.SetTarget(&t.gameObject());
    link->self = h;
    return h;
}

// A material reached either through a plain pointer (kept alive by someone else, maybe
// by `owner`) or through the shared pointer it lives in.
struct MaterialAccess {
    // Also serves as the tween's target and as the null test in MaterialTween, even when access
    // goes through `shared`.
    Material* raw = nullptr;
    std::weak_ptr<Material> shared;
    // Separate flags are needed because an empty reference and one whose object has died look the
    // same: without them "nothing to watch" would read as "gone".
    bool watchShared = false;
    Ref<Component> owner;
    bool watchOwner = false;

    // Null means the material can no longer be used. The lock lasts only for this call, so the
    // result is for immediate use, while another owner keeps the material. With neither flag set
    // `raw` comes back unchecked, and the material must then outlive the tween.
    Material* Get() const {
        if (watchOwner && !owner) return nullptr;
        if (watchShared) return shared.lock().get();
        return raw;
    }
};

MaterialAccess Access(Material& m, Component* owner) {
    MaterialAccess a;
    a.raw = &m;
    if (owner) {
        a.owner.Reset(owner);
        a.watchOwner = true;
    }
    return a;
}

// A null pointer leaves `raw` null, for which MaterialTween returns an empty handle. The copy kept
// is weak, so a running tween does not prolong the material's life.
MaterialAccess Access(const MaterialPtr& m) {
    MaterialAccess a;
    a.raw = m.get();
    a.shared = m;
    a.watchShared = true;
    return a;
}

// Works as ObjectTween does, with MaterialAccess::Get deciding whether the subject still exists.
// `access` is copied into both closures, so the caller's copy may be a temporary.
template <class T, class Read, class Write>
TweenHandle MaterialTween(const MaterialAccess& access, Read read, Write write, const T& end, float duration) {
    TweenManager* m = TweenManager::Current();
    if (!m || !access.raw) return {};
    auto link = std::make_shared<TweenLink>();
    TweenHandle h = m->To(
        std::function<T()>([access, link, read, end] {
            Material* mat = access.Get();
            return link->Check(mat != nullptr) ? read(*mat) : end;
        }),
        std::function<void(T)>([access, link, write](T v) {
            if (Material* mat = access.Get(); link->Check(mat != nullptr)) write(*mat, v);
        }),
        end, duration);
    h.SetTarget(access.raw);
    link->self = h;
    return h;
}

// The setter reads the whole position again at each step and replaces one component, so tweens on
// different axes can run together. With position (1, 2, 3), axis 1 and v = 5 it writes (1, 5, 3).
TweenHandle LocalAxisMove(Transform& t, int axis, float end, float duration) {
    return ObjectTween<float>(
        t, [axis](Transform& tr) { return tr.localPosition()[axis]; },
        [axis](Transform& tr, float v) {
            Vector3 p = tr.localPosition();
            p[axis] = v;
            tr.SetLocalPosition(p);
        },
        end, duration);
}

// Y shares the default branch with None, but LookTarget handles None before it calls this.
Vector3 AxisOf(AxisConstraint c) {
    switch (c) {
        case AxisConstraint::X: return Vectors::Right;
        case AxisConstraint::Z: return Vectors::Forward;
        default: return Vectors::Up;
    }
}

// The world rotation that turns `current` towards `to` as a look-at tween may.
Quaternion LookTarget(const Quaternion& current, const Vector3& to, AxisConstraint constraint) {
    constexpr float kTiny = 1e-6f;
    // A point at the object's own position gives no direction to face, so the rotation is kept.
    if (constraint == AxisConstraint::None)
        return glm::length(to) < kTiny ? current : LookRotation(to, Vectors::Up);
    const Vector3 axis = AxisOf(constraint);
    const Vector3 forward = current * Vectors::Forward;
    // Removing the part along the axis leaves both directions in the plane the turn happens in.
    // With axis (0, 1, 0), forward (0, 0, 1) and `to` (3, 4, 0), a is (0, 0, 1) and b is (3, 0,
    // 0).
    const Vector3 a = forward - axis * glm::dot(forward, axis);
    const Vector3 b = to - axis * glm::dot(to, axis);
    // A direction parallel to the axis has no heading in that plane, so no angle can be measured
    // and the object stays as it is.
    if (glm::length(a) < kTiny || glm::length(b) < kTiny) return current;
    // Gives the signed angle from a to b about the axis, within -180 to 180 degrees. Neither
    // vector needs normalizing, as their lengths scale both arguments alike. In the example above
    // the arguments are 3 and 0, which gives 90.
    const float angle = std::atan2(glm::dot(axis, glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
    // Multiplying on the left applies the turn in world space, after the current rotation, which
    // is what a world axis requires.
    return AngleAxis(angle, axis) * current;
}

} // namespace

// --- positions

TweenHandle TransformTweens::DOMove(Transform& t, const Vector3& end, float duration) {
    return ObjectTween<Vector3>(
        t, [](Transform& tr) { return tr.position(); }, [](Transform& tr, Vector3 v) { tr.SetPosition(v); }, end,
        duration);
}

TweenHandle TransformTweens::DOLocalMove(Transform& t, const Vector3& end, float duration) {
    return ObjectTween<Vector3>(
        t, [](Transform& tr) { return tr.localPosition(); },
        [](Transform& tr, Vector3 v) { tr.SetLocalPosition(v); }, end, duration);
}

TweenHandle TransformTweens::DOLocalMoveX(Transform& t, float end, float duration) {
    return LocalAxisMove(t, 0, end, duration);
}

TweenHandle TransformTweens::DOLocalMoveY(Transform& t, float end, float duration) {
    return LocalAxisMove(t, 1, end, duration);
}

TweenHandle TransformTweens::DOLocalMoveZ(Transform& t, float end, float duration) {
    return LocalAxisMove(t, 2, end, duration);
}

// --- rotations

TweenHandle TransformTweens::DORotate(Transform& t, const Vector3& endEuler, float duration) {
    // The same quaternion is the tween's end and the setter's comparison value, so the exact match
    // below can succeed.
    const Quaternion end = EulerToQuat(endEuler);
    return ObjectTween<Quaternion>(
        t, [](Transform& tr) { return tr.rotation(); },
        [end, endEuler](Transform& tr, Quaternion q) {
            // The last write gives the exact end value; the angles then read back as asked.
            if (q == end)
                tr.SetEulerAngles(endEuler);
            else
                tr.SetRotation(q);
        },
        end, duration);
}

TweenHandle TransformTweens::DORotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return ObjectTween<Quaternion>(
        t, [](Transform& tr) { return tr.rotation(); }, [](Transform& tr, Quaternion q) { tr.SetRotation(q); },
        end, duration);
}

TweenHandle TransformTweens::DOLocalRotate(Transform& t, const Vector3& endEuler, float duration) {
    const Quaternion end = EulerToQuat(endEuler);
    return ObjectTween<Quaternion>(
        t, [](Transform& tr) { return tr.localRotation(); },
        [end, endEuler](Transform& tr, Quaternion q) {
            // Exact equality is meant here too: only a write of the end value itself stores the
            // angles as given.
            if (q == end)
                tr.SetLocalEulerAngles(endEuler);
            else
                tr.SetLocalRotation(q);
        },
        end, duration);
}

TweenHandle TransformTweens::DOLocalRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return ObjectTween<Quaternion>(
        t, [](Transform& tr) { return tr.localRotation(); },
        [](Transform& tr, Quaternion q) { tr.SetLocalRotation(q); }, end, duration);
}

TweenHandle TransformTweens::DOLookAt(Transform& t, const Vector3& worldPoint, float duration,
                                      AxisConstraint constraint) {
    // The end rotation is fixed by where the object is and how it is turned at this call, while
    // the start rotation is read when the tween starts. Movement during a delay or an earlier leg
    // of a sequence does not alter the end.
    const Quaternion end = LookTarget(t.rotation(), worldPoint - t.position(), constraint);
    return DORotateQuaternion(t, end, duration);
}

// --- scale

TweenHandle TransformTweens::DOScale(Transform& t, const Vector3& end, float duration) {
    return ObjectTween<Vector3>(
        t, [](Transform& tr) { return tr.localScale(); }, [](Transform& tr, Vector3 v) { tr.SetLocalScale(v); },
        end, duration);
}

TweenHandle TransformTweens::DOScale(Transform& t, float end, float duration) {
    return DOScale(t, Vector3(end), duration);
}

// --- floats of a component

TweenHandle TransformTweens::DOFloat(Component& owner, std::function<float()> getter,
                                     std::function<void(float)> setter, float end, float duration) {
    TweenManager* m = TweenManager::Current();
    // Empty functions must be refused here: the lambdas below wrap them, so To would see two valid
    // functions and the first call would throw.
    if (!m || !getter || !setter) return {};
    auto link = std::make_shared<TweenLink>();
    // The component is watched rather than its scene object, although the object is the target, so
    // the tween ends with the component even if the object lives on.
    const Ref<Component> ref(&owner);
    TweenHandle h = m->To(
        std::function<float()>(
            [ref, link, getter = std::move(getter), end] { return link->Check(bool(ref)) ? getter() : end; }),
        std::function<void(float)>([ref, link, setter = std::move(setter)](float v) {
            if (link->Check(bool(ref))) setter(v);
        }),
        end, duration);
    h.SetTarget(&owner.gameObject());
    link->self = h;
    return h;
}

// --- materials

namespace {
TweenHandle MainColor(const MaterialAccess& a, const Color& end, float duration) {
    return MaterialTween<Vector4>(
        a, [](Material& m) { return m.color; }, [](Material& m, Vector4 c) { m.color = c; }, end, duration);
}

// The property name is copied into the lambdas because they run long after the caller's string may
// be gone.
TweenHandle NamedColor(const MaterialAccess& a, const std::string& property, const Color& end, float duration) {
    return MaterialTween<Vector4>(
        a, [property](Material& m) { return m.GetColor(property); },
        [property](Material& m, Vector4 c) { m.SetColor(property, c); }, end, duration);
}

TweenHandle NamedFloat(const MaterialAccess& a, const std::string& property, float end, float duration) {
    return MaterialTween<float>(
        a, [property](Material& m) { return m.GetFloat(property); },
        [property](Material& m, float v) { m.SetFloat(property, v); }, end, duration);
}
} // namespace

// Without an owner nothing is watched, and the caller must keep the material alive until the tween
// ends.
TweenHandle TransformTweens::DOColor(Material& m, const Color& end, float duration, Component* owner) {
    return MainColor(Access(m, owner), end, duration);
}

TweenHandle TransformTweens::DOColor(Material& m, const std::string& property, const Color& end, float duration,
                                     Component* owner) {
    return NamedColor(Access(m, owner), property, end, duration);
}

TweenHandle TransformTweens::DOFloat(Material& m, const std::string& property, float end, float duration,
                                     Component* owner) {
    return NamedFloat(Access(m, owner), property, end, duration);
}

TweenHandle TransformTweens::DOColor(const MaterialPtr& m, const Color& end, float duration) {
    return MainColor(Access(m), end, duration);
}

TweenHandle TransformTweens::DOColor(const MaterialPtr& m, const std::string& property, const Color& end,
                                     float duration) {
    return NamedColor(Access(m), property, end, duration);
}

TweenHandle TransformTweens::DOFloat(const MaterialPtr& m, const std::string& property, float end,
                                     float duration) {
    return NamedFloat(Access(m), property, end, duration);
}

// --- killing

int TransformTweens::Kill(SceneObject& object, bool complete) {
    TweenManager* m = TweenManager::Current();
    if (!m) return 0;
    const int killed = m->Kill(&object, complete);
    // The second pass finds tweens that were given the transform as their target. One ended by the
    // first pass is no longer live, so it is not counted twice.
    return killed + m->Kill(&object.transform(), complete);
}

int TransformTweens::Kill(Transform& t, bool complete) { return Kill(t.gameObject(), complete); }

// Reaches beyond the component: tweens that other components run on the same scene object end as
// well.
int TransformTweens::Kill(Component& c, bool complete) {
    TweenManager* m = TweenManager::Current();
    if (!m) return 0;
    const int killed = m->Kill(&c, complete);
    return killed + Kill(c.gameObject(), complete);
}

} // namespace engine
