#pragma once
#include <cstdint>
#include <optional>

#include "engine/data/ComponentRegistry.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Designer tool: sets chosen axes of the scale to one value (`scale` on `boxAxis`), or
// to a reference scale times `coefficient` (on `relativeAxis`).
class BoxScale : public MonoValues {
public:
    enum class ScaleAxis : int32_t { X = 1, Y = 2, Z = 4, All = 7 };

    // Lifecycle
    void Start() override { UpdateReference(); }

    // Box scale
    void AssignBoxScale();
    void ResetBox();
    // Relative scale
    void UpdateReference();  // the current scale becomes the reference
    void AssignRelativeScale();
    void ResetRelative();
    void ResetAll();

    float scale = 1.f;
    ScaleAxis boxAxis{};
    float coefficient = 1.f;
    ScaleAxis relativeAxis{};

    // The reference is kept with the object's data so that designer operations run in
    // separate sessions (the layout command) see the one set before.
    template <class V>
    void Fields(V& v) {
        v("scale", scale);
        v("boxAxis", boxAxis);
        v("reference", reference);
        v("coefficient", coefficient);
        v("relativeAxis", relativeAxis);
    }
    static void Operations(engine::OperationTable<BoxScale>& ops);

private:
    static bool Has(ScaleAxis set, int component);

    std::optional<Vector3> reference;
};

} // namespace toolkit
