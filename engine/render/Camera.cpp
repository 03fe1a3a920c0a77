/*
 * Finds the camera and light in use, and converts between world points and screen pixels. Cameras
 * join a per-world list on waking and leave it when destroyed; the camera lookup reads that list,
 * while the light lookup walks the world's objects. Matrices are rebuilt from the transform and
 * screen size on each call, so none is cached.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/WorldLocal.h"
#include "engine/input/Input.h"

namespace engine {

SKY_COMPONENT(Camera, Component);
SKY_COMPONENT(Light, Component);

namespace {
// The active world's cameras, in the order they woke.
struct CameraList {
    std::vector<Camera*> cameras;
};
std::vector<Camera*>& Cameras() { return Local<CameraList>().cameras; }
} // namespace

void Camera::Awake() { Cameras().push_back(this); }
void Camera::OnDestroy() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        // Remembered only as a fallback: a tagged camera later in the list still wins.
        if (!first) first = c;
    }
    return first;
}

Light* Light::main() {
    ObjectWorld* w = ObjectWorld::Current();
    if (!w) return nullptr;
    for (SceneObject* o : w->AllObjects())
        if (Light* l = o->GetComponent<Light>(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

float Camera::aspect() const {
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.f;
}

Matrix4 Camera::ViewMatrix() const {
    // Camera space: x right, y up, z forward (left-handed, like the world).
    const Quaternion r = transform().rotation();
    const Vector3 p = transform().position();
    // The translation applies first, then the inverse rotation; the object's scale plays no part.
    return glm::mat4_cast(glm::inverse(r)) * glm::translate(Matrix4(1.f), -p);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClip, farClip);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1.f);
    const Vector4 clip = ProjectionMatrix() * view;
    // w equals the view depth here, so a point level with the camera would divide by zero. Points
    // behind it get through with mirrored x and y; callers tell them by a negative z.
    if (std::abs(clip.w) < 1e-6f) return {0.f, 0.f, view.z};
    const Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height()), view.z};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const float x = screen.x / std::max(1, Screen::width()) * 2.f - 1.f;
    const float y = screen.y / std::max(1, Screen::height()) * 2.f - 1.f;
    const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // The point at depth 1: with a 60 degree field of view t is about 0.577, so y runs from -0.577
    // to 0.577.
    const Vector3 local(x * t * aspect(), y * t, 1.f);
    return {transform().position(), glm::normalize(transform().rotation() * local)};
}

} // namespace engine
