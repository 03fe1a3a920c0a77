#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon through its points, facing the camera. Its shared material's main texture
// scale and offset lay a texture along it.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    float widthMultiplier = 1.f;
    bool useWorldSpace = true;
    Color color{1.f};

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void SetPosition(int i, const Vector3& p);
    Vector3 GetPosition(int i) const;
    // Points in world space, whatever `useWorldSpace` says.
    std::vector<Vector3> WorldPositions() const;
    Bounds bounds() const override;

    template <class V>
    void Fields(V& v) {
        v("positions", positions);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("widthMultiplier", widthMultiplier);
        v("useWorldSpace", useWorldSpace);
        v("color", color);
    }
};

} // namespace engine
