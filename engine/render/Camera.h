#pragma once
#include "engine/core/Component.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// A perspective camera looking along its object's forward axis. The sky is a
// vertical gradient from `skyBottom` to `skyTop`.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.f;
    Color skyTop{0.36f, 0.62f, 0.95f, 1.f};
    Color skyBottom{0.85f, 0.93f, 1.f, 1.f};

    // The first enabled camera on an object tagged "MainCamera", else the first one.
    static Camera* main();

    Matrix4 ViewMatrix() const;        // world to camera, in the engine's left-handed axes
    Matrix4 ProjectionMatrix() const;  // for the screen's aspect
    float aspect() const;
    // Screen pixels (origin bottom left) and depth in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Ray ScreenPointToRay(const Vector2& screen) const;

    void Awake() override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClip", nearClip);
        v("farClip", farClip);
        v("skyTop", skyTop);
        v("skyBottom", skyBottom);
    }
};

// The scene's sun: light travels along the object's forward axis.
class Light : public Component {
public:
    Color color{1.f};
    float intensity = 1.f;
    Color ambient{0.45f, 0.5f, 0.6f, 1.f};

    static Light* main();
    Vector3 direction() const { return transform().forward(); }

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("ambient", ambient);
    }
};

} // namespace engine
