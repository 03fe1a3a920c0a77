#pragma once
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// A flat picture facing along the object's forward axis (or the camera, when
// `billboard` is set), tinted by `color`.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color{1.f};
    Vector2 size{1.f};
    bool billboard = false;

    Bounds bounds() const override { return WorldBox(Bounds(Vector3(0.f), Vector3(size.x, size.y, 0.f))); }

    template <class V>
    void Fields(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("size", size);
        v("billboard", billboard);
    }
};

} // namespace engine
