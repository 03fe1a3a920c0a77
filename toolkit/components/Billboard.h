#pragma once
#include "engine/data/ComponentRegistry.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Turns the object to face the main camera after each frame's updates, tilting up or
// down by at most maxAngle; onlyX keeps its heading.
class Billboard : public MonoValues {
public:
    // Lifecycle
    void Start() override { SetAngleY(180.f); }
    void LateUpdate() override { Adjust(); }

    void Adjust();

    float maxAngle = 90.f;
    bool onlyX = false;
    bool mirrorX = false;
    bool mirrorY = false;

    template <class V>
    void Fields(V& v) {
        v("maxAngle", maxAngle);
        v("onlyX", onlyX);
        v("mirrorX", mirrorX);
        v("mirrorY", mirrorY);
    }
    static void Operations(engine::OperationTable<Billboard>& ops);
};

} // namespace toolkit
